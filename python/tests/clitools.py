"""Reading and writing the files of the command-line tool."""


def csv_columns(text):
    """The columns of CLI output in CSV, by name, as floats where they parse
    (an empty field, a value that is not there, as NaN)."""
    lines = text.strip().splitlines()
    names = lines[0].split(",")
    rows = [line.split(",") for line in lines[1:]]

    def value(v):
        if v == "":
            return float("nan")
        try:
            return float(v)
        except ValueError:
            return v

    return {n: [value(r[i]) for r in rows] for i, n in enumerate(names)}


def write_pattern(path, p):
    """The pattern as the CLI reads it, coordinates in round-trip precision."""
    path.write_text("x,y\n" + "".join(f"{a!r},{b!r}\n" for a, b in zip(p.x, p.y)))
    return path


def region_arg(rect):
    return ",".join(repr(float(v)) for v in rect)
