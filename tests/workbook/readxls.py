"""Prints what a saved workbook holds, read by a reader of its own, one item per line, fields
separated by tabs (tabs and line feeds inside texts escaped):

    cell <name> text|number|error|bool <value> <font colour RRGGBB> top|centre|bottom <wrapped 0|1>
    merged <range>
"""
import sys

import xlrd
from xlrd.formula import cellname, rangename2d

KINDS = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_ERROR: "error", xlrd.XL_CELL_BOOLEAN: "bool"}
VERTICAL = {0: "top", 1: "centre", 2: "bottom"}


def escaped(text):
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def colour(book, xf):
    rgb = book.colour_map.get(book.font_list[xf.font_index].colour_index)
    return "%02X%02X%02X" % rgb if rgb else "none"


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    for row in range(sheet.nrows):
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            if cell.ctype not in KINDS:
                continue
            value = repr(cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else cell.value
            xf = book.xf_list[cell.xf_index]
            print("\t".join(["cell", cellname(row, column), KINDS[cell.ctype], escaped(value),
                             colour(book, xf), VERTICAL.get(xf.alignment.vert_align, "other"),
                             str(xf.alignment.text_wrapped)]))
    for top, bottom, left, right in sheet.merged_cells:
        print("merged\t" + rangename2d(top, bottom, left, right).replace("$", ""))


main(sys.argv[1])
