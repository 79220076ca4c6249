# Builds the golden personnel list of a job, independently of the C++ writer:
#   python3 golden_personnel.py   (writes golden_personnel.TbP here)
# Windows-1252 with CR LF; two lines per person, the labour category then the name, in list
# order; a person whose category is blank keeps the blank line; a row without a name is not
# written; no header, count or end marker.
import os

PEOPLE = [('1', 'Mario Rossi'), ('', 'Luigi Bianchi'), ('2', 'Niccolò Bàrtoli')]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = [value for person in PEOPLE for value in person]
    data = b''.join(line.encode('cp1252') + b'\r\n' for line in lines)
    with open(os.path.join(here, 'golden_personnel.TbP'), 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
