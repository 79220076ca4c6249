# Builds the golden configuration files of the site cost book's search ("~01"), balance
# sheet ("~02") and data analysis ("~03"), independently of the C++ writers:
#   python3 golden_cost_config.py   (writes golden_cost_config.* here)
# Windows-1252 with CR LF, one value per line.
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, lines):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


# The search's configuration.
def write_search():
    pass


# The balance sheet's configuration.
def write_balance_sheet():
    pass


# The data analysis's configuration.
def write_analysis():
    pass


write_search()
write_balance_sheet()
write_analysis()
