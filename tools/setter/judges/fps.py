"""FPS, the XML exchange file of HUSTOJ and QDUOJ: PROBLEM is a folder
holding one NAME.xml, whose one <item> holds the tests as <test_input> and
<test_output> pairs and the checker's source in <spj language="C++">.
The checker is the hustoj build, as HUSTOJ's import writes it to spj.cc;
the install rewrites that one element and keeps the old file as
NAME.xml.orig."""

import os
import re
import tempfile
import xml.etree.ElementTree as ET

from ..configs import Unsafe
from ..errors import LayoutError
from ..install import MARKER, single_source
from ..problem import Found, Judge, Plan, Test, files_in

BUILD = "hustoj"
LANGUAGE = "C++"  # HUSTOJ's import writes any other language's spj as spj.c
QDUOJ_VERSIONS = ("1.1", "1.2")  # the only fps versions QDUOJ's import parses


def hustoj_name(node, k, suffix):
    """The file HUSTOJ's import writes the k-th test_input or test_output
    to: its name attribute, else test and its place from 0."""
    name = node.get("name") or ""
    return (name if name != "" else "test%d" % k) + suffix


def parse(data, rel):
    """The document's one <item>, or the reason it is refused."""
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        raise LayoutError("%s: not XML that the judges parse: %s" % (rel, e))
    if root.tag != "fps":
        raise LayoutError("%s: its root is <%s>, not <fps>" % (rel, root.tag))
    items = root.findall("item")
    if len(items) != 1:
        raise LayoutError("%s: %d <item> elements; one problem a file here" % (rel, len(items)))
    return root, items[0]


def read(problem):
    found = Found(problem)
    xmls = [n for n in files_in(problem) if n.endswith(".xml")]
    if len(xmls) != 1:
        raise LayoutError("%s: PROBLEM is the folder that holds one FPS file, NAME.xml"
                          % ("no .xml file" if not xmls else ", ".join(xmls)))
    rel = xmls[0]
    with open(found.path(rel), "rb") as f:
        data = f.read()
    declared = re.match(rb"<\?xml[^>]*encoding=[\"']([^\"']+)", data)
    if declared and declared.group(1).lower() not in (b"utf-8", b"utf8"):
        raise LayoutError("%s: encoded in %s; the install writes UTF-8 alone"
                          % (rel, declared.group(1).decode(errors="replace")))
    root, item = parse(data, rel)
    version = root.get("version")
    if version not in QDUOJ_VERSIONS:
        found.notes.append("%s: fps version %s, which QDUOJ's import refuses (it takes %s)"
                           % (rel, version, " and ".join(QDUOJ_VERSIONS)))
    inputs, outputs, alternate, want = [], [], True, "test_input"
    for node in item:
        if node.tag in ("test_input", "test_output"):
            (inputs if node.tag == "test_input" else outputs).append(node)
            alternate = alternate and node.tag == want
            want = "test_output" if node.tag == "test_input" else "test_input"
    if not alternate:
        found.notes.append("%s: <test_input> and <test_output> do not alternate, which QDUOJ's "
                           "import refuses" % rel)
    found.temp = tempfile.mkdtemp(prefix="package-")
    temp = os.fsencode(found.temp)

    def extract(node, name):
        path = os.path.join(temp, os.fsencode(name))
        with open(path, "wb") as f:
            f.write((node.text or "").replace("\r\n", "\n").encode("utf-8"))
        return path

    for k in range(max(len(inputs), len(outputs))):
        i = inputs[k] if k < len(inputs) else None
        o = outputs[k] if k < len(outputs) else None
        iname = i is not None and hustoj_name(i, k, ".in")
        oname = o is not None and hustoj_name(o, k, ".out")
        if iname and oname and iname[:-3] != oname[:-4]:
            found.faults.append("%s: test %d is %s and %s on HUSTOJ, which pairs them by name "
                                "and QDUOJ by place: give both one name" % (rel, k + 1, iname,
                                                                            oname))
        found.tests.append(Test(iname or oname, extract(i, "%d.in" % k) if i is not None
                                else None, extract(o, "%d.out" % k) if o is not None else None))
    spj = item.findall("spj")
    if len(spj) > 1:
        found.faults.append("%s: %d <spj> elements; HUSTOJ takes the first, QDUOJ the last: "
                            "keep one" % (rel, len(spj)))
    for tag, why in (("tpj", "HUSTOJ's import writes it as tpj.cc, which runs before spj"),
                     ("interactor", "it makes the problem interactive")):
        if item.find(tag) is not None:
            found.faults.append("%s: <%s>: %s: remove it" % (rel, tag, why))
    found.config = rel
    found.conf = spj[0] if spj else None
    return found


def spans(text):
    """(start, end) of each <spj> element of /fps/item in text, and where
    </item> begins, by a scan that skips comments, CDATA and the rest."""
    token = re.compile(r"<!\[CDATA\[.*?\]\]>|<!--.*?-->|<\?.*?\?>|<!DOCTYPE[^\[>]*(?:\[.*?\])?"
                       r"\s*>|</([^\s>]+)\s*>|<([^\s/>!?]+)(?:[^>\"']|\"[^\"]*\"|'[^']*')*?(/?)>",
                       re.S)
    path, found, start, close = [], [], None, None
    for m in token.finditer(text):
        end_name, name, empty = m.group(1), m.group(2), m.group(3)
        if end_name:
            if path == ["fps", "item", "spj"]:
                found.append((start, m.end()))
            if path == ["fps", "item"] and close is None:
                close = m.start()
            path.pop()
        elif name:
            if path == ["fps", "item"] and name == "spj":
                start = m.start()
                if empty:
                    found.append((start, m.end()))
            if not empty:
                path.append(name)
    return found, close


def element(source):
    """<spj language="C++"> with source in CDATA, split where it holds the
    CDATA's end, as HUSTOJ's export writes it."""
    return '<spj language="%s"><![CDATA[%s]]></spj>' % (
        LANGUAGE, source.replace("]]>", "]]]]><![CDATA[>"))


def plan(found, o):
    p = Plan()
    rel, old = found.config, found.conf
    mine = old is not None and (old.text or "").startswith(MARKER.decode())

    def edit(conf):
        data, why = single_source(BUILD, [])
        if data is None:
            raise Unsafe(why)
        source = data.decode("utf-8")
        at, close = spans(conf.text)
        new = element(source)
        if at:
            conf.text = conf.text[:at[0][0]] + new + conf.text[at[0][1]:]
        elif close is not None:
            line = conf.text.rfind("\n", 0, close) + 1
            indent = conf.text[line:close]
            if indent.strip():
                line, indent = close, ""
            conf.text = conf.text[:line] + indent + new + "\n" + conf.text[line:]
        else:
            raise Unsafe("no </item> found")
        _, item = parse(conf.text.encode("utf-8"), rel)
        got = item.find("spj")
        if got is None or got.text != source or got.get("language") != LANGUAGE:
            raise Unsafe("the <spj> written does not read back as the checker")
        return ["<spj language=\"%s\">: the %s build (%s)" % (
            LANGUAGE, BUILD, "added" if old is None else "was ours" if mine else
            "was another checker")]

    foreign = None if old is None or mine else (
        "%s: its <spj> holds a checker that tools/package did not write, kept" % rel)
    p.edit(rel, "text", edit, backup=rel + ".orig", foreign=foreign)
    p.notes.append("%s: QDUOJ's import takes <spj> as its own special judge and keeps no "
                   "answer, so this checker, which needs the answer, fits HUSTOJ alone; for "
                   "QDUOJ, use its layout (tools/package --judge qduoj)" % rel)
    p.steps.append("import %s on HUSTOJ (admin: Import FPS); the import writes <spj> to "
                   "OJ_DATA/PID/spj.cc: compile it there (g++ -o spj spj.cc, or the data page's "
                   "generate step) unless the judge fetches its data over HTTP, which compiles it"
                   % rel)
    return p


JUDGE = Judge("fps", "FPS file (HUSTOJ's import and export)", BUILD, "docs/judges/fps.md",
              read=read, plan=plan)
