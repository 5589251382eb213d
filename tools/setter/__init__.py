"""The setter's tools: the list of builds, the audit, the judges' layouts
and configs, and the commands tools/judge, tools/package and
tools/single-source run."""
