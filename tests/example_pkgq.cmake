# examples/pkgq, the tool that uses every feature of the engine together, built as its readers
# build it: zarn installed into a prefix, pkgq configured and built against it and installed into
# that prefix, with its pages, completion scripts and description. Then the installed pkgq is run:
# options after a list's words, global and counted flags after the command, an enum, ranges, the
# environment, a line given as JSON and refusals written as JSON, with their exit statuses. The
# completion tests of pkgq (completion_pkgq_<shell>) use the prefix this leaves.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -DCXX=... -DPYTHON=... -P example_pkgq.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/example_checks.cmake)

# Runs the installed pkgq with ARGS (PKGQ_ARCH set to ARCH_VAR when given) and checks its status
# and that OUT and ERR hold the given texts; an empty expectation means the stream must be empty.
function(expect)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS;OUT;ERR;ARCH_VAR" "ARGS")
  set(env --unset=PKGQ_ARCH --unset=PKGQ_OUTPUT --unset=PKGQ_INPUT)
  if(DEFINED arg_ARCH_VAR)
    set(env PKGQ_ARCH=${arg_ARCH_VAR})
  endif()
  expect_outcome("pkgq ${arg_ARGS}" "${arg_STATUS}" "${arg_OUT}" "${arg_ERR}"
    ${CMAKE_COMMAND} -E env ${env} ${prefix}/bin/pkgq ${arg_ARGS})
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component dev)
file(COPY ${SOURCE_DIR}/examples/pkgq DESTINATION ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${WORK_DIR}/pkgq -B ${build} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})

# A list that stops at options: options between and after its words are read and checked.
expect(ARGS search edit --limit 2 -v STATUS 0 OUT "emacs 29.1\nnano 7.2\n2 found for any architecture\n" ERR "")
expect(ARGS search vim --arch x86 nano -v STATUS 0 OUT "nano 7.2\nvim 9.0\n2 found for x86\n" ERR "")
expect(ARGS search vim --limit 1 --exact STATUS 2 OUT ""
  ERR "the argument '--exact' cannot be used with '--limit <LIMIT>'")
expect(ARGS search vim --help STATUS 0 OUT "Usage: pkgq search [OPTIONS] <TERM>..." ERR "")
# A list that takes the rest of the line keeps options as its values.
expect(ARGS exec vim -- -u NONE --help STATUS 0
  OUT "would run: Exec { package: \"vim\", args: [\"-u\", \"NONE\", \"--help\"] }" ERR "")
# Global options after the command; a counted flag counts on both sides of it.
expect(ARGS show vim -v STATUS 0 OUT "vim 9.0: A modal editor" ERR "")
expect(ARGS -d show vim -dd STATUS 0 OUT "vim 9.0: A modal editor" ERR "pkgq: debug level 3")
expect(ARGS show vim -vv STATUS 2 OUT "" ERR "the argument '--verbose' cannot be used multiple times")
# Options given again and defaults from the initializers; an enum refused with its words.
expect(ARGS install vim -x doc --exclude=tests -j8 STATUS 0 OUT "exclude: [\"doc\", \"tests\"], port: [], jobs: 8, nice: -5, arch: \"arm\"" ERR "")
expect(ARGS install vim --arch mips STATUS 2 OUT "" ERR "[possible values: x86, arm, riscv]")
# A signed number where the grammar expects one, in its kind's limits.
expect(ARGS pin vim -2 STATUS 0 OUT "would run: Pin { name: \"vim\", offset: -2 }" ERR "")
expect(ARGS pin vim 40000 STATUS 2 OUT "" ERR "the number must be from -32768 to 32767")
# Commands nested one level below.
expect(ARGS repo add extra https://example.org/extra STATUS 0
  OUT "would run: Repo { command: Add { name: \"extra\", url: \"https://example.org/extra\" } }" ERR "")
expect(ARGS repo STATUS 2 OUT "" ERR "'pkgq repo' requires a subcommand")
# A required list of port numbers in a declared range, and a double in its range.
expect(ARGS mirror 8080 8443 STATUS 0 OUT "would run: Mirror { port: [8080, 8443], share: 1, cap: None }" ERR "")
# A size, a kind of the program's own: read in its units, written back in the largest that holds it.
expect(ARGS mirror 80 --cap 3072 STATUS 0 OUT "cap: Some(\"3K\")" ERR "")
expect(ARGS mirror 80 --cap=5G STATUS 0 OUT "cap: Some(\"5G\")" ERR "")
expect(ARGS mirror 80 --cap 5X STATUS 2 OUT ""
  ERR "invalid value '5X' for '--cap <SIZE>': expected a whole number of bytes, or of K, M or G")
expect(ARGS mirror 80 --cap 99999999999G STATUS 2 OUT "" ERR "the size is too large")
# The largest size the kind holds, to the byte, and one past it.
expect(ARGS mirror 80 --cap 18446744073709551615 STATUS 0 OUT "cap: Some(\"18446744073709551615\")" ERR "")
expect(ARGS mirror 80 --cap 18446744073709551616 STATUS 2 OUT "" ERR "the size is too large")
expect(ARGS mirror --help STATUS 0 OUT "--cap <SIZE>" ERR "")
expect(ARGS mirror 80 --share .25 443 STATUS 0 OUT "port: [80, 443], share: 0.25" ERR "")
expect(ARGS mirror 8080 0 STATUS 2 OUT "" ERR "invalid value '0' for '<PORT>...': the number must be from 1 to 65535")
expect(ARGS mirror 8080 --share 1.5 STATUS 2 OUT "" ERR "the number must be from 0 to 1")
expect(ARGS mirror --share 1 STATUS 2 OUT "" ERR "the following required argument was not provided: <PORT>...")
# The environment fills what the line leaves out, checked as a typed value; the line wins.
expect(ARGS search vim -v ARCH_VAR arm STATUS 0 OUT "1 found for arm" ERR "")
expect(ARGS search vim ARCH_VAR mips STATUS 2 OUT ""
  ERR "invalid value 'mips' for '--arch <ARCH>' from the environment variable PKGQ_ARCH")
expect(ARGS search vim --arch x86 -v ARCH_VAR mips STATUS 0 OUT "1 found for x86" ERR "")
expect(ARGS search --help ARCH_VAR arm STATUS 0 OUT "[env: PKGQ_ARCH]" ERR "")
# The exit statuses of the guide: 1 is the action's, 2 a refusal, 0 help and version.
expect(ARGS show foo STATUS 1 OUT "" ERR "pkgq: no package foo")
expect(STATUS 2 OUT "" ERR "'pkgq' requires a subcommand")
expect(ARGS -V STATUS 0 OUT "pkgq 1.0.0" ERR "")

# A line given as a JSON object on standard input (PKGQ_INPUT=json), and what the engine writes
# as JSON (PKGQ_OUTPUT=json): each is one object on one line, valid under zarn's output schema,
# of the type its stream calls for.
function(expect_call call variables status out)
  file(WRITE ${WORK_DIR}/call.json "${call}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PKGQ_ARCH ${variables} ${prefix}/bin/pkgq
    INPUT_FILE ${WORK_DIR}/call.json RESULT_VARIABLE got OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  if(NOT got EQUAL status OR NOT got_out STREQUAL out)
    message(FATAL_ERROR "${variables} pkgq < ${call}: status ${got}\nstdout:\n${got_out}\nstderr:\n${got_err}")
  endif()
endfunction()
expect_call([=[{"command": ["mirror"], "arguments": {"port": [8080, 8443], "share": 0.5}}]=] PKGQ_INPUT=json
  0 "would run: Mirror { port: [8080, 8443], share: 0.5, cap: None }\n")
expect_call([=[{"command": ["mirror"], "arguments": {"port": [80], "cap": "1024M"}}]=] PKGQ_INPUT=json
  0 "would run: Mirror { port: [80], share: 1, cap: Some(\"1G\") }\n")
expect_call([=[{"name": "pkgq-repo-remove", "arguments": {"name": "extra"}}]=] PKGQ_INPUT=json
  0 "would run: Repo { command: Remove { name: \"extra\" } }\n")

set(validate [=[
import json, pathlib, subprocess, sys
sys.path.insert(0, sys.argv[1])
from validate_output import make_validator
validator = make_validator(pathlib.Path(sys.argv[2]))
program = sys.argv[3]
env = {"PKGQ_OUTPUT": "json", "PATH": "/usr/bin:/bin"}
faults = []
# Each row: the words, PKGQ_ARCH, a call on standard input (PKGQ_INPUT=json) or PKGQ_INPUT's value,
# then what must come back, and members the line must hold.
for words, arch, call, status, stream, kind, holds in [
    (["search", "vim", "--arch", "mips"], None, None, 2, "stderr", "error", {}),
    (["mirror", "8080", "70000"], None, None, 2, "stderr", "error", {}),
    (["search", "vim"], "mips", None, 2, "stderr", "error", {}),
    (["search", "--help"], None, None, 0, "stdout", "help", {}),
    (["-V"], None, None, 0, "stdout", "version", {}),
    # A call refused before it is parsed names the commands and what is missing, as the parser does.
    ([], None, '{"command":["repo","add"],"arguments":{"url":"u"}}', 2, "stderr", "error",
     {"path": ["pkgq", "repo", "add"], "missing_ids": ["name"]}),
    # What is no call, and a setting the program cannot take, are JSON too.
    ([], None, '{"command":["show"', 2, "stderr", "input_error",
     {"message": "standard input is not a call: expected ']' at byte 18"}),
    (["show"], None, '{"command":["show"]}', 2, "stderr", "input_error", {}),
    ([], None, "xml", 2, "stderr", "input_error", {}),
]:
    variables = dict(env, **({"PKGQ_ARCH": arch} if arch else {}))
    if call is not None:
        variables["PKGQ_INPUT"] = "xml" if call == "xml" else "json"
    run = subprocess.run([program, *words], env=variables, input=(call or "").encode(), capture_output=True)
    text = getattr(run, stream).decode()
    other = run.stderr if stream == "stdout" else run.stdout
    try:
        line = json.loads(text)
        problems = [e.message for e in validator.iter_errors(line)]
        if line.get("type") != kind:
            problems.append(f"type {line.get('type')}, expected {kind}")
        problems += [f"{k}: {line.get(k)!r}, expected {v!r}" for k, v in holds.items() if line.get(k) != v]
    except json.JSONDecodeError as e:
        problems = [f"not JSON: {e}"]
    if run.returncode != status or other or not text.endswith("}\n") or text.count("\n") != 1 or problems:
        faults.append(f"{words} (PKGQ_ARCH={arch}): status {run.returncode}, {stream}: {text!r}, other: {other!r}, {problems}")
print("\n".join(faults))
sys.exit(1 if faults else 0)
]=])
run(${PYTHON} -c "${validate}" ${SOURCE_DIR}/tests ${SOURCE_DIR}/docs ${prefix}/bin/pkgq)

# The pages, in which mandoc finds no fault, and the description, valid under zarn's schema.
set(docs ${build}/pkgq-docs)
file(GLOB pages ${docs}/share/man/man1/*.1)
execute_process(COMMAND mandoc -T lint -W warning ${pages} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "mandoc -T lint:\n${out}${err}")
endif()
run(${PYTHON} ${SOURCE_DIR}/tests/validate_description.py ${SOURCE_DIR}/docs/commands.schema.json ${docs}/commands.json)

# Installed where man and the shells look.
foreach(file bin/pkgq share/man/man1/pkgq.1.gz share/man/man1/pkgq-repo-add.1.gz
    share/bash-completion/completions/pkgq share/zsh/site-functions/_pkgq
    share/fish/vendor_completions.d/pkgq.fish share/elvish/lib/pkgq.elv share/pkgq/commands.json)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
