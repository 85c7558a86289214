#!/usr/bin/env python3
"""Does the table of questions answer every question the program asks?

While the program ends and nobody can answer (a logout), every question gets
the answer that src/shell/unattended_answers.cpp gives it. This check reads
every ui::MsgBox call under src/ whose buttons make it a question (yes/no,
OK/cancel, ...), gathers the texts its prompt is made of (the literals in the
call, in the statements that build a variable it passes, in a constant of the
file, or in the calls of a helper that takes the prompt as a parameter) and
finds the table's row for it. It fails on a question without a row, a question
two rows with different answers claim, and a row no question uses.

    tools/question_table_check.py [src folder]
"""
import pathlib
import re
import sys

QUESTION_STYLES = ("vbYesNo", "vbOKCancel", "vbYesNoCancel", "vbRetryCancel", "vbAbortRetryIgnore")
TABLE_FILE = pathlib.Path("shell/unattended_answers.cpp")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ROW = re.compile(r'\{QStringLiteral\("((?:[^"\\]|\\.)*)"\),\s*(vb\w+)')
IDENT = re.compile(r"\b([A-Za-z_]\w*)\b")


def decode(literal):
    """A C++ string literal's text (the escapes the sources use)."""
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c == "\\" and i + 1 < len(literal):
            n = literal[i + 1]
            if n == "u":
                out.append(chr(int(literal[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append({"r": "\r", "n": "\n", "t": "\t"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def literals(text):
    return [decode(m.group(1)) for m in LITERAL.finditer(text)]


def call_at(text, open_paren):
    """The text between a call's parentheses (literals may hold parentheses)."""
    depth, i = 0, open_paren
    while i < len(text):
        c = text[i]
        if c == '"':
            m = LITERAL.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:i]
        i += 1
    return text[open_paren + 1:]


def first_argument(call):
    depth = 0
    for i, c in enumerate(call):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            return call[:i]
    return call


def statements_building(text, name, before):
    """The statements before `before` that give `name` its text."""
    found = []
    for m in re.finditer(r"\b" + re.escape(name) + r"\s*(\+?=)(?!=)", text[:before]):
        end = text.find(";", m.end())
        found.append(text[m.end():end if end >= 0 else len(text)])
    return found


def enclosing_function(text, pos):
    """The name of the function whose body holds `pos` (a definition at the
    start of a line)."""
    head = None
    for m in re.finditer(r"^(?![\s#/])[\w:<>&*, ]*?\b(\w+)\s*\(([^;{]*)\)\s*(?:const\s*)?\{", text[:pos], re.M):
        head = m
    return head


def prompt_texts(text, call, pos, seen=None):
    """Every literal the prompt of the call at `pos` can be made of."""
    seen = seen or set()
    arg = first_argument(call)
    texts = literals(arg)
    stripped = LITERAL.sub("", arg)
    for name in IDENT.findall(stripped):
        if name in seen or name in ("QStringLiteral", "QString", "QLatin1Char", "QLatin1String", "number", "ui",
                                    "program", "kTitle", "r", "t", "name", "NAME_D", "fromUtf8", "arg"):
            continue
        seen.add(name)
        built = statements_building(text, name, pos)
        for s in built:
            texts += literals(s)
        if built:
            continue
        # A parameter of the helper that asks: the texts its callers pass.
        head = enclosing_function(text, pos)
        if head and re.search(r"\b" + re.escape(name) + r"\b", head.group(2)):
            for m in re.finditer(r"\b" + re.escape(head.group(1)) + r"\(", text):
                if m.start() == head.start(1):
                    continue
                texts += literals(call_at(text, m.end() - 1))
    return texts


def questions(src):
    for path in sorted(src.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8")
        for m in re.finditer(r"\bMsgBox\(", text):
            line_start = text.rfind("\n", 0, m.start()) + 1
            if re.match(r"\s*(int|QString|bool)\s", text[line_start:m.start()]):
                continue  # the definition itself
            call = call_at(text, m.end() - 1)
            if not any(re.search(r"\b" + s + r"\b", call) for s in QUESTION_STYLES):
                continue
            line = text.count("\n", 0, m.start()) + 1
            yield path.relative_to(src), line, "".join(prompt_texts(text, call, m.start()))


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    rows = [(decode(f), a) for f, a in ROW.findall((src / TABLE_FILE).read_text(encoding="utf-8"))]
    if not rows:
        print(f"no rows found in {src / TABLE_FILE}")
        return 1
    faults, used, count = [], set(), 0
    for path, line, prompt in questions(src):
        count += 1
        matching = [(f, a) for f, a in rows if f in prompt]
        if not matching:
            faults.append(f"{path}:{line}: a question without a row in {TABLE_FILE}: {prompt[:60]!r}")
            continue
        # The longest fragment decides, as the program's lookup does; a
        # shorter one with another answer would be read the same way only
        # by chance.
        longest = max(len(f) for f, _ in matching)
        answers = {a for f, a in matching if len(f) == longest}
        if len(answers) > 1:
            faults.append(f"{path}:{line}: rows with different answers claim the question {prompt[:60]!r}")
        used.update(f for f, _ in matching)
    for f, _ in rows:
        if f not in used:
            faults.append(f"{TABLE_FILE}: the row {f!r} answers no question of the program")
    for fault in faults:
        print(fault)
    print(f"{count} questions, {len(rows)} rows, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
