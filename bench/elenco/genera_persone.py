#!/usr/bin/env python3
"""Writes a CSV of generated persons for the list benchmark: realistic
surnames and names, dates from 1930 to 2020, and places valid on the date
(about one in twenty a foreign state), from the catalogue's rows as
"costruisci_comuni --elenco" writes them (COMU_DESCR,COMU_PROV,COMU_COD,
COMU_DAL,COMU_AL).

usage: genera_persone.py COMUNI_CSV ROWS > persone.csv"""
import csv
import datetime
import random
import sys

COGNOMI = ["Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci",
           "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa",
           "Giordano", "Rizzo", "Lombardi", "Moretti", "D'Amico", "Barbieri", "Fontana",
           "Santoro", "Mariani", "Rinaldi", "Caruso", "Ferrara", "Galli", "Martini", "Leone",
           "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo", "Serra", "Coppola",
           "De Santis", "D'Angelo", "Marchetti", "Parisi", "Villa", "Conte", "Ferraro", "Fo"]
NOMI_M = ["Mario", "Luca", "Giuseppe", "Francesco", "Antonio", "Alessandro", "Andrea",
          "Marco", "Giovanni", "Roberto", "Stefano", "Paolo", "Niccolò", "Gianfranco", "Ugo"]
NOMI_F = ["Anna", "Maria", "Giulia", "Francesca", "Sara", "Laura", "Chiara", "Valentina",
          "Elena", "Alessandra", "Federica", "Martina", "Ai", "Maria Grazia", "Lucia"]


def data_iso(testo):
    return datetime.date.fromisoformat(testo) if testo else None


def main():
    percorso, quante = sys.argv[1], int(sys.argv[2])
    with open(percorso, encoding="utf-8") as f:
        luoghi = [(r["COMU_DESCR"], r["COMU_PROV"], data_iso(r["COMU_DAL"]), data_iso(r["COMU_AL"]))
                  for r in csv.DictReader(f)]
    italiani = [l for l in luoghi if l[1] != "EE"]
    esteri = [l for l in luoghi if l[1] == "EE"]
    casuale = random.Random(1)
    inizio = datetime.date(1930, 1, 1).toordinal()
    fine = datetime.date(2020, 12, 31).toordinal()
    uscita = sys.stdout
    uscita.write("cognome;nome;data_nascita;sesso;luogo;provincia\n")
    for _ in range(quante):
        data = datetime.date.fromordinal(casuale.randint(inizio, fine))
        gruppo = esteri if casuale.random() < 0.05 else italiani
        while True:
            nome, provincia, dal, al = casuale.choice(gruppo)
            if (dal is None or dal <= data) and (al is None or data <= al):
                break
        sesso = casuale.choice("MF")
        persona = casuale.choice(NOMI_M if sesso == "M" else NOMI_F)
        uscita.write(f"{casuale.choice(COGNOMI)};{persona};{data:%d/%m/%Y};{sesso};"
                     f"{nome};{provincia}\n")


main()
