"""The errors a user sees, one family: each command catches ToolError and
prints its text after the command's name, exiting with its status."""


class ToolError(Exception):
    """An error the user sees; status is the command's exit status."""

    status = 1


class UsageError(ToolError):
    """The command line is wrong."""

    status = 2


class LayoutError(ToolError):
    """The folder is not in the layout, or holds what cannot be read safely."""


class Unsafe(ToolError):
    """A config that cannot be read or edited safely; the text says where."""
