"""Reading and writing the game's table text: one row per line, every row after the first led by "||".

The leading "||" keeps a file valid as remote override text too, where only "||" separates rows.
"""

KINDS = ("IntType", "StringType", "FloatType", "LongType", "BoolType")


def quote(cell):
    text = str(cell)
    if text == "" or not any(c in text for c in ',"\r\n') and text == text.strip():
        return text
    return '"' + text.replace('"', '""') + '"'


def write_table(path, columns, kinds, rows):
    """rows: list of (entry id, {column: value}); a missing or None value stays an empty cell."""
    assert len(columns) == len(kinds)
    lines = [",".join(["DB_FIELD_NAMES"] + [quote(c) for c in columns]),
             ",".join(["DB_FIELD_TYPES"] + list(kinds))]
    for entry, values in rows:
        cells = [quote(entry)]
        for column in columns:
            value = values.get(column)
            if value is None:
                cells.append("")
            elif isinstance(value, bool):
                cells.append("true" if value else "false")
            else:
                cells.append(quote(value))
        lines.append(",".join(cells))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(lines[0] + "\n")
        for line in lines[1:]:
            f.write("||" + line + "\n")


def split_rows(text):
    """Rows split at "||" and at line breaks, empty rows dropped (the shipped-file reading)."""
    rows = []
    for chunk in text.split("||"):
        for line in chunk.replace("\r", "\n").split("\n"):
            if line != "":
                rows.append(line)
    return rows


def split_cells(row):
    """Cells split at commas; a quoted cell loses its quotes and "" becomes "."""
    cells, i, n = [], 0, len(row)
    while True:
        cell = ""
        if i < n and row[i] == '"':
            i += 1
            closed = False
            while i < n:
                if row[i] == '"':
                    if i + 1 < n and row[i + 1] == '"':
                        cell += '"'
                        i += 2
                        continue
                    i += 1
                    closed = True
                    break
                cell += row[i]
                i += 1
            if not closed:
                raise ValueError("unterminated quote")
        while i < n and row[i] != ",":
            cell += row[i]
            i += 1
        cells.append(cell.replace('""', '"'))
        if i < n and row[i] == ",":
            i += 1
            continue
        return cells


def read_table(path):
    """Returns (columns, kinds, [(entry, {column: text})]) with DB_IGNORE columns and rows left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    columns = kinds = None
    entries = []
    for number, row in enumerate(split_rows(text), 1):
        cells = split_cells(row)
        head = cells[0]
        if head in ("", "DB_IGNORE"):
            continue
        if head == "DB_FIELD_NAMES":
            columns = cells[1:]
            continue
        if head == "DB_FIELD_TYPES":
            kinds = cells[1:]
            continue
        if columns is None or kinds is None:
            raise ValueError(f"row {number}: entry before the names and types rows")
        if len(cells) - 1 > len(columns):
            raise ValueError(f"row {number}: {len(cells) - 1} cells for {len(columns)} columns")
        values = {}
        for column, cell in zip(columns, cells[1:]):
            if column != "DB_IGNORE" and cell != "":
                values[column] = cell
        entries.append((head, values))
    return columns or [], kinds or [], entries
