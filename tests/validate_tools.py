#!/usr/bin/env python3
"""Holds the generated tool schemas, tool list and OpenCLI form to the parser.

    validate_tools.py TOOL_ARGUMENTS DOCS_DIR OPENCLI_SCHEMA

TOOL_ARGUMENTS is the program that prints the tests' lines (tests/tool_arguments.cpp); DOCS_DIR
holds what the generator wrote (commands.json, commands.tools.json, commands.opencli.json,
tools/*.schema.json). Checks that each command's schema is a valid JSON Schema (draft 2020-12);
that it accepts the object of the arguments of every line the tests accept, as the parser
matched them; that it refuses the object of every refused line that a caller could give as an
object at all (a line whose fault is no value of it, such as an unknown option or a word given
twice, has none); that the tool list carries those schemas; and that the OpenCLI form is valid
under OPENCLI_SCHEMA, and under a strict copy of it that admits no member it does not name. On
`forge`, the engine's grammar of groups and conflicts, each command's schema gives the parser's
verdict on every line of at most three of its options; on `pkgq` and `tune`, the engine's test
grammars of counted flags, options given again, declared ranges and the number kinds, each
command's schema gives the parser's verdict on each call of a table, and the defaults it states,
given back, parse to the record of the call without them.
Prints what fails and exits 1; exits 0 when all hold.
"""
import copy
import json
import pathlib
import re
import subprocess
import sys

import jsonschema

NUMBER = {"u64": r"\+?[0-9]+", "u32": r"[+-]?[0-9]+", "i64": r"[+-]?[0-9]+", "i32": r"[+-]?[0-9]+"}


def typed(arg, word):
    """A word as a caller gives the value in JSON: a whole number as an integer when it reads as
    one, anything else as the string it is."""
    pattern = NUMBER.get(arg["type"])
    if pattern and re.fullmatch(pattern, word):
        return int(word)
    return word


def read_line(description, words):
    """The command a line runs and the object of its arguments, read from the description alone;
    None when the line has no such object (help, an unknown word or option, a word given twice,
    an option without its value)."""
    commands = {c["path"]: c for c in description["commands"]}
    command = commands[description["program"]]
    i = 0
    while i < len(words) and command["subcommands"]:
        word = words[i]
        found = None
        for sub_word in command["subcommands"]:
            sub = commands[command["path"] + " " + sub_word]
            if word == sub_word or word in [a["word"] for a in sub["aliases"]]:
                found = sub
        if found is None:
            return None
        command, i = found, i + 1
    # A command that needs a subcommand, or shows its help when given nothing, runs no tool here.
    if command["subcommand_required"] or (command["help_on_empty"] and i == len(words)):
        return None
    args = command["arguments"]
    by_long = {a["long"]: a for a in args if a["long"]}
    by_short = {a["short"]: a for a in args if a["short"]}
    positionals = sorted((a for a in args if a["position"] is not None), key=lambda a: a["position"])
    values = {}
    position = 0
    only_values = False

    def give(arg, value):
        if arg["id"] in values:
            return False
        values[arg["id"]] = value
        return True

    def is_number_for(arg, word):
        return arg["type"] in ("i64", "i32") and re.fullmatch(r"-[0-9]+", word)

    while i < len(words):
        word = words[i]
        i += 1
        trailing = position < len(positionals) and positionals[position]["trailing_list"] and \
            positionals[position]["id"] in values
        if trailing:
            values[positionals[position]["id"]].append(typed(positionals[position], word))
            continue
        next_positional = positionals[position] if position < len(positionals) else None
        if not only_values and word == "--":
            only_values = True
            continue
        if not only_values and word.startswith("-") and word != "-" and not (
                next_positional and is_number_for(next_positional, word)):
            if word.startswith("--"):
                name, eq, value = word[2:].partition("=")
                arg = by_long.get(name)
            else:
                arg = by_short.get(word[1:2])
                eq, value = ("=", word[2:]) if len(word) > 2 else ("", "")
                if arg is not None and arg["type"] == "flag" and eq:
                    return None
            if arg is None:
                return None
            if arg["type"] == "flag":
                if eq or not give(arg, True):
                    return None
                continue
            if not eq:
                if i == len(words):
                    return None
                value = words[i]
                i += 1
                if value.startswith("-") and value != "-" and not re.fullmatch(r"-[0-9]+", value):
                    return None
            if not give(arg, typed(arg, value)):
                return None
            continue
        if next_positional is None:
            return None
        if next_positional["trailing_list"]:
            values[next_positional["id"]] = [typed(next_positional, word)]
            continue
        give(next_positional, typed(next_positional, word))
        position += 1
    return command["path"], values


def strict(schema):
    """The schema with every object that names its properties closed to others."""
    schema = copy.deepcopy(schema)

    def close(node):
        if isinstance(node, dict):
            if "properties" in node and node.get("type") == "object":
                node.setdefault("additionalProperties", False)
            for value in node.values():
                close(value)
        elif isinstance(node, list):
            for value in node:
                close(value)
    close(schema)
    return schema


def main(argv):
    lines = json.loads(subprocess.run([argv[1]], check=True, capture_output=True).stdout)
    docs = pathlib.Path(argv[2])
    description = json.loads((docs / "commands.json").read_text(encoding="utf-8"))
    failures = []

    schemas = {}
    for command in description["commands"]:
        name = command["path"].replace(" ", "-")
        schema = json.loads((docs / "tools" / f"{name}.schema.json").read_text(encoding="utf-8"))
        jsonschema.Draft202012Validator.check_schema(schema)
        schemas[command["path"]] = jsonschema.Draft202012Validator(schema)

    def with_false_flags(description, path, arguments):
        """The object with every flag not given as false, which a caller may write for it."""
        command = next(c for c in description["commands"] if c["path"] == path)
        out = {a["id"]: False for a in command["arguments"] if a["type"] == "flag"}
        out.update(arguments)
        return out

    for line in lines["accepted"]:
        explicit = with_false_flags(description, line["command"], line["arguments"])
        if not schemas[line["command"]].is_valid(explicit):
            failures.append(f"{line['line']}: accepted, but its schema refuses {explicit}")
        read = read_line(description, line["line"])
        if read != (line["command"], line["arguments"]):
            failures.append(f"{line['line']}: read as {read}, the parser matched {line['command']} "
                            f"{line['arguments']}")
        for error in schemas[line["command"]].iter_errors(line["arguments"]):
            failures.append(f"{line['line']}: accepted, but its schema refuses {line['arguments']}: "
                            f"{error.message}")

    told = 0
    for line in lines["refused"]:
        read = read_line(description, line["line"])
        if read is None:
            continue
        told += 1
        path, arguments = read
        if schemas[path].is_valid(arguments):
            failures.append(f"{line['line']}: refused ({line['kind']}), but its schema accepts {arguments}")

    # forge: on every line of at most three options, the schema's verdict is the parser's.
    forge_schemas = {path: jsonschema.Draft202012Validator(schema) for path, schema in lines["forge_schemas"].items()}
    forge_description = {"commands": [{"path": path, "arguments": [
        {"id": id, "type": "flag" if node.get("type") == "boolean" else "other"}
        for id, node in schema["properties"].items()]} for path, schema in lines["forge_schemas"].items()]}
    for line in lines["forge"]:
        for arguments in (line["arguments"], with_false_flags(forge_description, line["command"], line["arguments"])):
            if forge_schemas[line["command"]].is_valid(arguments) != line["accepted"]:
                failures.append(f"{line['line']}: {'accepted' if line['accepted'] else 'refused'} by the parser, "
                                f"but not by its schema: {arguments}")

    # The engine's test grammars (pkgq, tune, gauge): counted flags, options given again, lists,
    # enums, declared ranges and number kinds; each call's verdict under its command's schema is
    # the parser's, and each command's defaults, given back, are its defaults.
    engine_schemas = {}
    for path, schema in lines["engine_schemas"].items():
        jsonschema.Draft202012Validator.check_schema(schema)
        engine_schemas[path] = jsonschema.Draft202012Validator(schema)
    for call in lines["engine_calls"]:
        if call.get("defaults") and not call["accepted"]:
            failures.append(f"{call['command']} {call['arguments']}: the defaults its schema states, given back, "
                            f"do not parse to the record of a call without them")
        if engine_schemas[call["command"]].is_valid(call["arguments"]) != call["accepted"]:
            failures.append(f"{call['command']} {call['arguments']}: {'accepted' if call['accepted'] else 'refused'} "
                            f"by the parser, but not by its schema")

    tool_list = json.loads((docs / "commands.tools.json").read_text(encoding="utf-8"))
    listed = {tool["name"]: tool for tool in tool_list["tools"]}
    for command in description["commands"]:
        name = command["path"].replace(" ", "-")
        runs = not command["hidden"] and not command["subcommand_required"]
        if runs != (name in listed):
            failures.append(f"{name}: {'missing from' if runs else 'wrongly in'} the tool list")
        if name in listed:
            expected = dict(schemas[command["path"]].schema)
            del expected["$schema"]
            tool = listed[name]
            if not re.fullmatch(r"[A-Za-z0-9_-]{1,64}", name) or tool["description"] != command["about"] \
                    or tool["inputSchema"] != expected:
                failures.append(f"{name}: the tool list's entry differs from the command's schema")

    opencli_schema = json.loads(pathlib.Path(argv[3]).read_text(encoding="utf-8"))
    opencli = json.loads((docs / "commands.opencli.json").read_text(encoding="utf-8"))
    for schema in (opencli_schema, strict(opencli_schema)):
        for error in jsonschema.Draft202012Validator(schema).iter_errors(opencli):
            failures.append(f"commands.opencli.json: {error.json_path}: {error.message}")

    for failure in failures:
        print(failure)
    print(f"{len(lines['accepted'])} accepted lines, {told} of {len(lines['refused'])} refused lines told by "
          f"the schemas, {len(listed)} tools; forge: {len(lines['forge'])} lines, "
          f"{sum(not line['accepted'] for line in lines['forge'])} refused; {len(lines['engine_calls'])} calls of "
          f"the engine's test grammars")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
