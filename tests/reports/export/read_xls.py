#!/usr/bin/python3
"""Reads an .xls file with xlrd, an independent reader, and prints what it found as JSON.

    read_xls.py FILE [--rows N]

Output: {"datemode": 0, "sheets": [{"name", "nrows", "ncols", "widths": [...],
         "frozen": [rows, cols], "rows": {"0": [[kind, value, format, bold, align], ...], ...}}]}

kind is "text", "number", "date", "blank" or "empty"; value is the text, the number, or for
dates [y, m, d, h, mi, s]; format is the cell's number format string; align is xlrd's
horizontal alignment (0 general, 1 left, 2 centred, 3 right). With --rows N only the first
N and the last N rows of each sheet are listed (a 70,000-row file stays small). Warnings
that xlrd writes about the file go to stderr, where the tests look for them.
"""
import json
import sys

import xlrd

KINDS = {
    xlrd.XL_CELL_EMPTY: "empty",
    xlrd.XL_CELL_TEXT: "text",
    xlrd.XL_CELL_NUMBER: "number",
    xlrd.XL_CELL_DATE: "date",
    xlrd.XL_CELL_BOOLEAN: "bool",
    xlrd.XL_CELL_ERROR: "error",
    xlrd.XL_CELL_BLANK: "blank",
}


def cell_json(book, cell):
    xf = book.xf_list[cell.xf_index]
    fmt = book.format_map[xf.format_key].format_str
    bold = bool(book.font_list[xf.font_index].bold)
    value = cell.value
    if cell.ctype == xlrd.XL_CELL_DATE:
        value = list(xlrd.xldate_as_tuple(value, book.datemode))
    return [KINDS[cell.ctype], value, fmt, bold, xf.alignment.hor_align]


def main():
    path = sys.argv[1]
    limit = None
    if "--rows" in sys.argv:
        limit = int(sys.argv[sys.argv.index("--rows") + 1])
    book = xlrd.open_workbook(path, formatting_info=True, logfile=sys.stderr)
    out = {"datemode": book.datemode, "sheets": []}
    for sheet in book.sheets():
        if limit is None or sheet.nrows <= 2 * limit:
            wanted = range(sheet.nrows)
        else:
            wanted = list(range(limit)) + list(range(sheet.nrows - limit, sheet.nrows))
        rows = {}
        for r in wanted:
            rows[str(r)] = [cell_json(book, sheet.cell(r, c)) for c in range(sheet.ncols)]
        widths = [sheet.colinfo_map[c].width if c in sheet.colinfo_map else None for c in range(sheet.ncols)]
        out["sheets"].append({
            "name": sheet.name,
            "nrows": sheet.nrows,
            "ncols": sheet.ncols,
            "widths": widths,
            "frozen": [sheet.horz_split_pos, sheet.vert_split_pos] if sheet.panes_are_frozen else [0, 0],
            "rows": rows,
        })
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
