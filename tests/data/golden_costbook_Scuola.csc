Costi Cantieri
1
