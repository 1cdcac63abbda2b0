#!/usr/bin/env python3
"""What the program should show for the shipped sample data, read from data/*.json.

  expected_from_data.py DATA_DIR record NAME        the record display of NAME
  expected_from_data.py DATA_DIR categories         the categories, one a line
  expected_from_data.py DATA_DIR first-of CATEGORY  the first medicine of a category
  expected_from_data.py DATA_DIR hits COLUMN=TEXT...  medicines whose columns contain the texts
  expected_from_data.py DATA_DIR first-help         help_zb's first text
Texts come out with LF line breaks, as the clipboard gives them back.
"""
import json
import sys

HEADINGS = [("【药物名称】：", ["药物名称"]), ("【类    别】：", ["类别"]), ("【英文名称】：", ["英文名称"]),
            ("【别    名】：", ["别名"]), ("【来    源】：", ["来源"]), ("【植物形态】：", ["植物形态1", "植物形态2"]),
            ("【生 长 地】：", ["生长地"]), ("【采    制】：", ["采制"]), ("【化学成分】：", ["化学成分"]),
            ("【性    味】：", ["性味"]), ("【功能主治】：", ["功能主治"]), ("【附    注】：", ["附注"])]


def rows(data_dir, table):
    with open(f"{data_dir}/{table}.json", encoding="utf-8") as f:
        return json.load(f)["rows"]


def main():
    data_dir, what, *args = sys.argv[1:]
    drugs = rows(data_dir, "drug_zb")
    if what == "record":
        row = next(r for r in drugs if r["药物名称"] == args[0])
        text = "".join(h + "".join(row.get(c) or "" for c in cols) + "\n\n" for h, cols in HEADINGS)
        sys.stdout.write(text)
    elif what == "categories":
        for r in rows(data_dir, "drug_lb"):
            print(r["类别名称"])
    elif what == "first-of":
        print(next(r["药物名称"] for r in drugs if r["类别"] == args[0]))
    elif what == "hits":
        tests = [a.split("=", 1) for a in args]
        for r in drugs:
            if all(t.casefold() in (r.get(c) or "").casefold() for c, t in tests):
                print(r["药物名称"])
    elif what == "first-help":
        sys.stdout.write(rows(data_dir, "help_zb")[0]["内容"])


main()
