#!/usr/bin/env python3
"""Checks the sample-data sources before they are built into drug.dat.

Each file must be a table description with the expected columns in order; keys run 1..n;
every drug_zb category is a drug_lb category and every category has at least five
medicines; names are unique and unpadded; every field is filled (植物形态2 may be empty);
texts fit their column sizes and are GBK-encodable (the program keeps texts as GBK); help_zb has one row per help_lb topic, LB running from 1.
Memo lengths outside 60..400 characters are reported as notes, not errors.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = {
    "drug_lb": [("编号", "long"), ("类别名称", "text")],
    "drug_zb": [("编号", "long"), ("药物名称", "text"), ("类别", "text"), ("英文名称", "text"),
                ("别名", "text"), ("来源", "memo"), ("植物形态1", "memo"), ("植物形态2", "memo"),
                ("生长地", "memo"), ("采制", "memo"), ("化学成分", "memo"), ("性味", "text"),
                ("功能主治", "memo"), ("附注", "memo")],
    "help_lb": [("编号", "long"), ("标题", "text")],
    "help_zb": [("编号", "long"), ("内容", "memo"), ("LB", "long")],
}
SIZES = {"类别名称": 20, "药物名称": 50, "类别": 20, "英文名称": 255, "别名": 255, "性味": 100, "标题": 50}
CATEGORIES = ["解表药", "清热药", "泻下药", "祛风湿药", "化湿药", "利水渗湿药",
              "温里药", "理气药", "止血药", "活血化瘀药", "补虚药"]

errors = []
notes = []


def load(name):
    with open(os.path.join(HERE, name + ".json"), encoding="utf-8") as f:
        table = json.load(f)
    if table.get("table") != name:
        errors.append(f"{name}: \"table\" is {table.get('table')!r}")
    columns = [(c.get("name"), c.get("type")) for c in table.get("columns", [])]
    if columns != EXPECTED[name]:
        errors.append(f"{name}: columns {columns}")
    for c in table.get("columns", []):
        if c.get("type") == "text" and c.get("size") != SIZES.get(c["name"]):
            errors.append(f"{name}: column {c['name']} has size {c.get('size')}")
    rows = table.get("rows", [])
    for i, row in enumerate(rows, 1):
        where = f"{name} row {i}"
        if list(row) != [c for c, _ in EXPECTED[name]]:
            errors.append(f"{where}: keys {list(row)}")
        if row.get("编号") != i:
            errors.append(f"{where}: 编号 is {row.get('编号')}")
        for column, kind in EXPECTED[name]:
            value = row.get(column)
            if kind in ("text", "memo"):
                if not isinstance(value, str):
                    errors.append(f"{where}: {column} is not a text")
                    continue
                if value == "" and column != "植物形态2":
                    errors.append(f"{where}: {column} is empty")
                if column in SIZES and len(value) > SIZES[column]:
                    errors.append(f"{where}: {column} has {len(value)} characters")
                try:
                    value.encode("gbk")
                except UnicodeEncodeError as e:
                    errors.append(f"{where}: {column} holds {value[e.start]!r}, which GBK lacks")
                if value != value.strip():
                    errors.append(f"{where}: {column} has leading or trailing blanks")
                if name == "drug_zb" and kind == "memo" and value and not 60 <= len(value) <= 400:
                    notes.append(f"{where} ({row.get('药物名称')}): {column} has {len(value)} characters")
    return rows


drug_lb = load("drug_lb")
drug_zb = load("drug_zb")
help_lb = load("help_lb")
help_zb = load("help_zb")

if [r.get("类别名称") for r in drug_lb] != CATEGORIES:
    errors.append("drug_lb: the categories differ from the eleven expected")
names = [r.get("药物名称") for r in drug_zb]
for n in sorted({n for n in names if names.count(n) > 1}):
    errors.append(f"drug_zb: name {n} occurs more than once")
for r in drug_zb:
    if r.get("类别") not in CATEGORIES:
        errors.append(f"drug_zb: {r.get('药物名称')} has category {r.get('类别')!r}")
for c in CATEGORIES:
    count = sum(1 for r in drug_zb if r.get("类别") == c)
    if count < 5:
        errors.append(f"drug_zb: category {c} has {count} medicines")
if not any(a != b and b.startswith(a) for a in names for b in names):
    errors.append("drug_zb: no name is the beginning of another")
if [r.get("LB") for r in help_zb] != list(range(1, len(help_lb) + 1)):
    errors.append("help_zb: LB does not run 1..n over the help_lb topics")

for n in notes:
    print("note:", n)
for e in errors:
    print("error:", e)
print(f"{len(drug_zb)} medicines, {len(help_lb)} help topics, {len(errors)} errors")
sys.exit(1 if errors else 0)
