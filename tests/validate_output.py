#!/usr/bin/env python3
"""Checks what ZARN_OUTPUT=json writes, from the lines json_lines writes.

    validate_output.py JSON_LINES DOCS_DIR

JSON_LINES is the program (tests/json_lines.cpp); DOCS_DIR holds output.schema.json,
commands.schema.json and commands.json. For every command line it reports, the line is one JSON
object on one line, valid under the schema (draft 2020-12), of the type its stream and exit
status call for; the words it echoes are the bytes of the argument vector; a parsed line's record
holds the values of its dump; help carries the command exactly as commands.json lists it. Random
byte strings come back from their JSON strings. Then the schema is strict: a member nobody
documented makes each kind of object invalid. Prints what fails and exits 1; exits 0 when all
hold.
"""
import copy
import json
import pathlib
import re
import subprocess
import sys

import jsonschema


def make_validator(docs):
    schema = json.loads((docs / "output.schema.json").read_text(encoding="utf-8"))
    commands_schema = json.loads((docs / "commands.schema.json").read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    try:
        import referencing

        registry = referencing.Registry().with_resource(
            "commands.schema.json", referencing.Resource.from_contents(commands_schema))
        return jsonschema.Draft202012Validator(schema, registry=registry)
    except ImportError:
        resolver = jsonschema.RefResolver.from_schema(schema, store={"commands.schema.json": commands_schema})
        return jsonschema.Draft202012Validator(schema, resolver=resolver)


def lossless(text):
    return text.encode("utf-8", "surrogateescape")


# -- the dump, read back --------------------------------------------------------------------------

DUMP_TOKEN = re.compile(r'\s*(?:(?P<string>"(?:[^"\\]|\\.)*")|(?P<number>\d+)|(?P<name>[A-Za-z_][A-Za-z0-9_]*)|(?P<punct>[{}()\[\]:,]))')


def unescape_dump(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "\"\\'":
            out += e.encode()
            i += 2
        elif e in "tnr0":
            out += {"t": b"\t", "n": b"\n", "r": b"\r", "0": b"\0"}[e]
            i += 2
        elif e == "x":
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif e == "u":
            end = body.index("}", i)
            out += chr(int(body[i + 3:end], 16)).encode("utf-8")
            i = end + 1
        else:
            raise ValueError(f"unknown escape \\{e}")
    return bytes(out)


def parse_dump(text):
    """The dump as values: a record as (name, {field: value}), Some(x) as x, None as None, text as
    bytes, numbers as int, lists as lists."""
    tokens = []
    at = 0
    while at < len(text):
        m = DUMP_TOKEN.match(text, at)
        if not m:
            raise ValueError(f"cannot read the dump at {text[at:]!r}")
        tokens.append((m.lastgroup, m.group(m.lastgroup)))
        at = m.end()
    pos = 0

    def take(kind=None, value=None):
        nonlocal pos
        t = tokens[pos]
        if (kind and t[0] != kind) or (value and t[1] != value):
            raise ValueError(f"expected {value or kind}, got {t[1]}")
        pos += 1
        return t[1]

    def value():
        kind, tok = tokens[pos]
        if kind == "string":
            take()
            return unescape_dump(tok[1:-1])
        if kind == "number":
            take()
            return int(tok)
        if kind == "punct" and tok == "[":
            take()
            items = []
            while tokens[pos][1] != "]":
                items.append(value())
                if tokens[pos][1] == ",":
                    take()
            take(value="]")
            return items
        name = take("name")
        if name in ("true", "false"):
            return name == "true"
        if name == "None":
            return None
        if name == "Some":
            take(value="(")
            v = value()
            take(value=")")
            return v
        fields = {}
        if pos < len(tokens) and tokens[pos][1] == "{":
            take()
            while tokens[pos][1] != "}":
                field = take("name")
                take(value=":")
                fields[field] = value()
                if tokens[pos][1] == ",":
                    take()
            take(value="}")
        return (name, fields)

    v = value()
    if pos != len(tokens):
        raise ValueError("text after the dump")
    return v


def from_json(v):
    """A JSON value of a record in the shape parse_dump gives."""
    if isinstance(v, dict):
        return (v["record"], {k: from_json(x) for k, x in v["fields"].items()})
    if isinstance(v, list):
        return [from_json(x) for x in v]
    if isinstance(v, str):
        return lossless(v)
    return v


# -- the checks ----------------------------------------------------------------------------------

def check_line(entry, validator, described, failures):
    argv = [bytes.fromhex(w) for w in entry["argv_hex"]]
    where = b" ".join(argv).decode("utf-8", "backslashreplace")
    text = entry["line"]
    if not text.endswith("\n") or "\n" in text[:-1]:
        failures.append(f"{where}: not one line ended by a newline: {text!r}")
        return
    line = json.loads(text)
    errors = list(validator.iter_errors(line))
    for error in errors:
        failures.append(f"{where}: {error.json_path}: {error.message}")
    if errors:
        return
    kind = line["type"]
    expected = ("stderr", 2) if kind == "error" else ("stdout", 0)
    if (entry["stream"], entry["status"]) != expected:
        failures.append(f"{where}: a {kind} line on {entry['stream']} with status {entry['status']}")
    if kind == "command":
        if entry["dump"] is None:
            failures.append(f"{where}: a record without a dump")
            return
        record = from_json(line["record"])
        held = record[1].get("command")
        if held != parse_dump(entry["dump"]):
            failures.append(f"{where}: the JSON holds {held!r}, the dump {entry['dump']}")
        if " ".join(line["path"]) not in described:
            failures.append(f"{where}: the path {line['path']} names no command of commands.json")
    if kind in ("help", "error") and line.get("command") is not None:
        path = " ".join(line["path"])
        # The built-in help subcommand is described once, as built_in.help_command under the
        # root, and is the same object under every command but for its path.
        expected = described.get(path)
        if path not in described and line["command"]["word"] == "help":
            expected = described["built_in", "help_command"]
            if path != described["program"] + " help":
                expected = dict(expected, path=path)
        if expected != line["command"]:
            failures.append(f"{where}: the command object differs from commands.json's {path}")
    if kind == "error":
        word, index = line["word"], line["index"]
        if index is not None and (index >= len(argv) or lossless(word) not in argv[index]):
            failures.append(f"{where}: word {word!r} is not in word {index} of the line")
        if word is not None and index is None and line["kind"] != "invalid_subcommand":
            failures.append(f"{where}: word {word!r} without its place")
        if line["kind"] == "display_help_on_missing" and line["command"] is None:
            failures.append(f"{where}: help shown without its command")
        # Every argument named is named by id too, and every refusal about a word of the line says where.
        if (line["argument"] is None) != (line["argument_id"] is None):
            failures.append(f"{where}: argument {line['argument']!r} with id {line['argument_id']!r}")
        if len(line["missing_ids"]) != len(line["missing"]) or "" in line["missing_ids"]:
            failures.append(f"{where}: missing {line['missing']} with ids {line['missing_ids']}")
        placeless = ("missing_required_argument", "missing_subcommand", "display_help_on_missing")
        if line["kind"] not in placeless and index is None:
            failures.append(f"{where}: a {line['code']} refusal without its place")
        other = line["other"]
        if other is not None and other["index"] is not None and (index is None or other["index"] >= index):
            failures.append(f"{where}: the other side at {other['index']}, after the refusal's word at {index}")
        for fix in line["fixes"]:
            for edit in fix["edits"]:
                bound = len(argv) if edit["op"] == "insert" else len(argv) - 1
                if edit["index"] > bound or (edit["op"] == "remove") == ("text" in edit):
                    failures.append(f"{where}: the edit {edit} does not fit the line")


def check_strict(validator, samples, failures):
    """A member nobody documented, added to each kind of object, makes the line invalid."""
    places = []
    for kind, line in samples.items():
        places.append((kind, line, []))
        if kind == "command":
            places.append(("a record", line, ["record"]))
    for what, line, place in places:
        changed = copy.deepcopy(line)
        target = changed
        for step in place:
            target = target[step]
        target["undocumented"] = True
        if validator.is_valid(changed):
            failures.append(f"the schema takes an undocumented member in {what}")


def main(argv):
    program, docs = argv[1], pathlib.Path(argv[2])
    validator = make_validator(docs)
    description = json.loads((docs / "commands.json").read_text(encoding="utf-8"))
    described = {c["path"]: c for c in description["commands"]}
    described["built_in", "help_command"] = description["built_in"]["help_command"]
    described["program"] = description["program"]
    out = subprocess.run([program], check=True, capture_output=True).stdout.decode("utf-8")
    failures = []
    samples = {}
    lines = strings = 0
    for text in out.split("\n")[:-1]:
        entry = json.loads(text)
        if "bytes_hex" in entry:
            strings += 1
            expected = bytes.fromhex(entry["bytes_hex"])
            if lossless(json.loads(entry["string"])) != expected:
                failures.append(f"bytes {entry['bytes_hex']} come back otherwise from {entry['string']!r}")
            continue
        lines += 1
        check_line(entry, validator, described, failures)
        line = json.loads(entry["line"])
        samples.setdefault(line.get("type"), line)
    samples["output_error"] = {"format": 1, "type": "output_error", "message": "cannot write"}
    samples["input_error"] = {"format": 1, "type": "input_error", "message": "standard input is not a call"}
    for kind in ("output_error", "input_error"):
        if not validator.is_valid(samples[kind]):
            failures.append(f"the schema refuses an {kind.replace('_', ' ')}")
    check_strict(validator, samples, failures)
    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"{lines} lines valid, {strings} byte strings come back; the schema refuses undocumented members")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
