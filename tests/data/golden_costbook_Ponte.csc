Costi Cantieri
0
