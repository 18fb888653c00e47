#!/usr/bin/env python3
"""Reads an INI file the way Python's configparser does and prints every key.

Used by the unit tests as an outside reader of savedata.ini: whatever the game writes
must read the same here. Prints one line per key, `section/key=value`, sections and keys
in file order. Interpolation is off and key case is kept. A file configparser refuses
(a byte-order mark, duplicate keys, a key outside any section...) exits with status 1.
"""
import configparser
import sys


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: read_ini.py FILE", file=sys.stderr)
        return 2
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            parser.read_file(f)
    except (OSError, UnicodeDecodeError, configparser.Error) as e:
        print(f"read_ini.py: {e}", file=sys.stderr)
        return 1
    for section in parser.sections():
        for key, value in parser.items(section, raw=True):
            print(f"{section}/{key}={value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
