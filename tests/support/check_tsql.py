#!/usr/bin/env python3
"""Checks every statement of statements files and scripts with sqlfluff's T-SQL grammar.

A statements file holds sections "-- N. origin", the statement, then "GO" (tests/golden/sqlserver.sql); a script
(db/sqlserver/*.sql) is read batch by batch, as its "GO" lines split it for the server. Each statement
is parsed on its own, so one fault does not hide the statements after it; the statements are spread over a few
sqlfluff processes, since the parser is slow. Fails naming each unparsable statement and where it came from.

Statements that parsed before are not parsed again: their hashes (with sqlfluff's version) are kept in
.tsql-ok in the working folder (the build tree), so a run only pays for the statements that changed.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

SECTION = re.compile(r"^-- (\d+)\. ([^\n]*)\n(.*?)^GO$", re.M | re.S)
GO = re.compile(r"^\s*GO\s*$", re.M | re.I)
COMMENT = re.compile(r"^\s*--[^\n]*$", re.M)

# Valid T-SQL that the grammar of Debian's sqlfluff (1.4.5) does not know yet. Each clause is matched whole
# here, in the one form the module writes, and taken out before the rest of the statement is parsed.
GAPS = [
    # Paging of SQL Server 2012: only as the last clause, after an ORDER BY.
    (re.compile(r"(?s)(\bORDER BY\b.*\S)\s+OFFSET \d+ ROWS FETCH NEXT \d+ ROWS ONLY\s*$"), r"\1\n"),
]


def without_gaps(sql):
    """The statement without the clauses of GAPS, and whether any was taken out."""
    taken = False
    for pattern, replacement in GAPS:
        sql, n = pattern.subn(replacement, sql)
        taken = taken or n > 0
    return sql, taken


def statements(path):
    """(origin, statement) of each section of a statements file, or of each batch of a script."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    sections = [("%s. %s" % (m.group(1), m.group(2)), m.group(3)) for m in SECTION.finditer(text)]
    if sections:
        return sections
    batches = [b for b in GO.split(text) if COMMENT.sub("", b).strip()]
    return [("%s, batch %d" % (path, n), b) for n, b in enumerate(batches, 1)]


def sqlfluff_version(sqlfluff):
    run = subprocess.run([sqlfluff, "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return run.stdout.strip()


def statement_key(version, sql):
    return hashlib.sha256((version + "\0" + sql).encode("utf-8")).hexdigest()


def read_known(path):
    try:
        with open(path, encoding="ascii") as f:
            return set(line.strip() for line in f if line.strip())
    except OSError:
        return set()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: check_tsql.py FILE.sql...")
    sqlfluff = shutil.which("sqlfluff")
    if not sqlfluff:
        sys.exit("sqlfluff is not installed: run scripts/setup")
    sections = []
    for path in sys.argv[1:]:
        found = statements(path)
        if not found:
            sys.exit("no statements in " + path)
        sections += found

    groups = int(os.environ.get("ZV_SQLFLUFF_PROCESSES", "4"))
    known_path = os.path.join(os.getcwd(), ".tsql-ok")
    known = read_known(known_path)
    version = sqlfluff_version(sqlfluff)
    origin = {}
    keys = {}
    bridged = 0
    skipped = 0
    with tempfile.TemporaryDirectory() as tmp:
        dirs = [os.path.join(tmp, "g%d" % g) for g in range(groups)]
        for d in dirs:
            os.mkdir(d)
        for number, (where, sql) in enumerate(sections, 1):
            name = "%04d.sql" % number
            sql, taken = without_gaps(sql)
            bridged += taken
            key = statement_key(version, sql)
            if key in known:
                skipped += 1
                continue
            keys[name] = key
            with open(os.path.join(dirs[len(keys) % groups], name), "w", encoding="utf-8") as out:
                out.write(sql)
            origin[name] = where
        # The raw templater: the statements are plain SQL, and braces in them are not template tags.
        runs = [subprocess.Popen([sqlfluff, "parse", "--dialect", "tsql", "--templater", "raw", "--format", "yaml",
                                  "--nocolor", "."], cwd=d, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                for d in dirs if os.listdir(d)]
        outputs = [r.communicate() for r in runs]

    read, failures = set(), {}
    for stdout, _ in outputs:
        current = None
        lines = stdout.splitlines()
        for i, line in enumerate(lines):
            if line.startswith("- filepath: "):
                current = os.path.basename(line[len("- filepath: "):].strip())
                read.add(current)
            elif line.strip().startswith("unparsable:"):
                failures.setdefault(current, []).append("\n".join(lines[i:i + 4]))
    missing = sorted(set(origin) - read)
    for name in sorted(failures):
        print("statement %s is not valid T-SQL:\n%s\n" % (origin.get(name, name), "\n".join(failures[name])))
    for name in missing:
        print("sqlfluff did not read statement %s" % origin[name])
    if missing:
        for _, stderr in outputs:
            sys.stdout.write(stderr)
    print("%d statements checked with sqlfluff's T-SQL grammar (%d with a paging clause it does not know, checked "
          "here; %d unchanged since they last parsed), %d unparsable, %d not read"
          % (len(sections), bridged, skipped, len(failures), len(missing)))
    passed = [keys[name] for name in read if name in keys and name not in failures]
    if passed:
        try:
            with open(known_path, "a", encoding="ascii") as f:
                f.write("".join(k + "\n" for k in passed))
        except OSError:
            pass
    sys.exit(1 if failures or missing else 0)


if __name__ == "__main__":
    main()
