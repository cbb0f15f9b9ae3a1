#!/usr/bin/env python3
"""Writes the small seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Run from anywhere; the files are committed, so this is only needed when the
seeds change. Seeds stay small: a fuzzer runs fastest from short inputs.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
SEP = "\x1f"  # the record separator of the pool store


def store(pairs):
    return "".join(f"{k}\t{v}\r" for k, v in pairs).encode("utf-8")


def entry(ident, name, picks, tie="", quick=False, bogus=False):
    fields = [str(ident), name, "", "", "", "", "", "", tie,
              "true" if quick else "false", "false", "true" if bogus else "false"]
    fields += [str(picks.get(g, 0)) for g in range(1, 68)]
    fields.append("0")
    return SEP.join(fields)


def pool(teams, entries, extra=()):
    pairs = [("Application Name", "Tallyhouse 2014"), ("Tallyhouse 2014 Version", "1.0.0"),
             ("Payout Percentages NElements", "1"), ("Payout Percentages(0)", "60"),
             ("Payout Percentages(1)", "40"), ("Pool Teams NElements", str(len(teams) - 1))]
    for i, (abbr, seed) in enumerate(teams):
        pairs += [(f"Pool Teams({i}) Abbr", abbr), (f"Pool Teams({i}) ID", str(i)),
                  (f"Pool Teams({i}) Seed", str(seed))]
    pairs.append(("Pool Entries NElements", str(len(entries) - 1)))
    pairs += [(f"Pool Entries({i}) Data", e) for i, e in enumerate(entries)]
    pairs += list(extra)
    return store(pairs)


def write(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    teams = [("", 0), ("AA", 1), ("BB", 16), ("CC", 8), ("DD", 9)]
    results = entry(0, "The Results", {1: 1, 2: 4, 33: 4}, tie="140")
    write("fuzz_pool_open", "scored", pool(teams, [
        results,
        entry(1, "Ann", {1: 1, 2: 3, 33: 1, 63: 1}, tie="150"),
        entry(2, "Bo", {1: -2, 2: 4, 33: 4, 63: 4}, tie="130", quick=True),
        entry(3, "Cy", {1: 1}, bogus=True),
    ], [("Using Upset Points", "true"), ("Scoring: Basic NElements", "6")]
       + [(f"Scoring: Basic({r})", str(2 ** r)) for r in range(7)]))
    write("fuzz_pool_open", "results_only", pool(teams[:2], [results]))
    write("fuzz_pool_open", "not_a_pool", store([("Application Name", "Other")]))
    write("fuzz_pool_reader", "scored", pool(teams, [results, entry(1, "Ann", {1: 1, 63: 1})]))
    write("fuzz_results_reply", "winners", ",".join(str(g % 64 + 1) for g in range(67)).encode())

    def item(path):
        ref = path.encode("utf-8")
        name = path.rsplit("/", 1)[-1].encode("utf-8")
        return bytes([len(name)]) + name + struct.pack(">i", len(ref)) + ref
    write("fuzz_recent_items", "two", item("/home/u/Pool 2013.thl") + item("/home/u/office/../Pool.thl"))
    write("fuzz_recent_items", "cut", item("/p.thl")[:-2])

    write("fuzz_preferences", "last_file", store([("Last File Opened 2014", "/home/u/Pool.thl"),
                                                  ("Mac OpenSave Folder", "/tmp")]))
    write("fuzz_preferences", "empty", b"")
    # A value ending in CR before the CR LF line end: written back, it must read the same.
    write("fuzz_preferences", "value_ending_in_cr", b"Last File Opened 2014\t/a\r\r\n")

    write("fuzz_styles", "sheet", b"/* Title */\n.title {\n\tcolor: #ffffff;\n\tborder: 1px solid #1f4e79;\n}\n"
          b"/* Print */\n@media print { a { color: black } }\nb { background: url(http://x/a;b.png) }\n/* end */\n")
    write("fuzz_styles", "styled_text",
          b'<?xml version="1.0" encoding="UTF-8"?><StyledQuestion><SectionText Font="Arial" Size="18" '
          b'Color="000080" Bold="true" Italic="false" Underline="false"><![CDATA[Report ]]]]><![CDATA[>]]>&#13;'
          b'<Char Code="1"/></SectionText></StyledQuestion>')
    write("fuzz_styles", "html", b'<title>T</title><b>bold</b> <a href="#x">y</a><a name=x></a>'
          b'<font size=+2 color=#ff0000>z</font><img alt=A src=p>&lt;&amp;eacute;')


if __name__ == "__main__":
    main()
