#!/usr/bin/env python3
"""Validates descriptions of a command line against their JSON Schema (draft 2020-12).

    validate_description.py SCHEMA DESCRIPTION [FIXTURE_DIR]

Checks the schema itself, the description, and every *.json below FIXTURE_DIR; then that the
schema is strict: a member nobody documented, added to each kind of object of the description,
makes it invalid. Prints what fails and exits 1; exits 0 when all hold.
"""
import copy
import json
import pathlib
import sys

import jsonschema


def main(argv):
    schema = json.loads(pathlib.Path(argv[1]).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    files = [pathlib.Path(argv[2])]
    if len(argv) > 3:
        files += sorted(pathlib.Path(argv[3]).rglob("*.json"))
    failures = []
    for path in files:
        for error in validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))):
            failures.append(f"{path}: {error.json_path}: {error.message}")

    description = json.loads(files[0].read_text(encoding="utf-8"))
    # One object of each kind; the first command with arguments, aliases and groups of its own.
    # A grammar without aliases, groups or exit statuses has no such object to probe.
    def first(key):
        return next((i for i, c in enumerate(description["commands"]) if c[key]), None)
    places = {
        "the description": [],
        "built_in": ["built_in"],
        "a built-in flag": ["built_in", "help_flag"],
        "the help subcommand": ["built_in", "help_subcommand"],
        "the help command": ["built_in", "help_command"],
        "a command": ["commands", 0],
        "an argument": ["commands", first("arguments"), "arguments", 0],
        "an alias": ["commands", first("aliases"), "aliases", 0],
        "a group": ["commands", first("groups"), "groups", 0],
        "an exit status": ["exit_statuses", 0],
        "an environment variable": ["environment", 0],
        "a refusal's code": ["codes", 0],
    }
    for kind, place in places.items():
        changed = copy.deepcopy(description)
        target = changed
        try:
            for step in place:
                target = target[step]
        except (IndexError, KeyError, TypeError):
            continue
        target["undocumented"] = True
        if validator.is_valid(changed):
            failures.append(f"the schema accepts an undocumented member in {kind}")

    for failure in failures:
        print(failure)
    if not failures:
        print(f"{len(files)} descriptions valid; the schema refuses undocumented members")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
