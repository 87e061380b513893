"""The importer of the place data: the decoding of the data file, the rules
that mend it with the ISTAT 2020 list, its refusals, and the committed CSV.

Run by CTest: python3 test_importa_comuni.py <tools folder> <comuni.csv>.
"""

import csv
import datetime
import json
import sys
import unittest

sys.path.insert(0, sys.argv[1])
import importa_comuni as imp  # noqa: E402

CSV_COMMITTATO = sys.argv[2]
D = datetime.date

# The places of the checks, each field exactly as the data file encodes it.
CESSATI = [
    ("Abbadia Sopra Adda", "002", "00of", "0nuo", "CO"),
    ("Alano Di Piave", "03p", "027k", "1q53", "BL"),
    ("MolliÃ¨res", "55i", "002b", "0o7i", "TO"),
    ("Repubblica Socialista Federale di Jugoslavia", "ogu", "0000", "1j05", "YU"),
]
IN_VIGORE = [
    ("Agliè", "02a", "002b", None, "AO"),
    ("Cefalù", "2bl", "002b", None, "PA"),
    ("Roma", "7ad", "08ee", None, "RM"),
    ("Setteville", "c4l", "1q53", None, "BL"),
    ("Francia", "ogm", "0000", None, "FR"),
    ("Kosovo", "oi8", "0000", None, "  "),
]


def blocco(luoghi, **sostituti):
    b = {
        "belfioreCode": "".join(l[1] for l in luoghi),
        "creationDate": "".join(l[2] for l in luoghi),
        "dataSource": "1",
        "name": "|".join(l[0] for l in luoghi),
        "provinceOrCountry": "".join(l[4] for l in luoghi),
    }
    if luoghi[0][3] is not None:
        b["expirationDate"] = "".join(l[3] for l in luoghi)
    b.update(sostituti)
    return {k: v for k, v in b.items() if v is not None}


def file_dati(blocchi):
    return ("const CITIES_COUNTRIES = " + json.dumps({"data": blocchi, "licenses": []}, indent=4)
            + ";\nexport default CITIES_COUNTRIES;\n")


def per_codice(luoghi):
    return {l["cod"]: l for l in luoghi}


# A part of the ISTAT 2020 list: the names and provinces that mend the source.
ISTAT = {
    "A074": ("Agliè", "TO"),
    "C421": ("Cefalù", "PA"),
    "H501": ("Roma", "RM"),
    "A121": ("Alano di Piave", "BL"),
}


class Decodifica(unittest.TestCase):
    def test_i_luoghi_di_controllo(self):
        luoghi = per_codice(imp.decodifica(file_dati([blocco(CESSATI), blocco(IN_VIGORE)])))
        attesi = {
            # code: name, province, first day, last day
            "A002": ("Abbadia Sopra Adda", "CO", D(1863, 2, 23), D(1928, 3, 7)),
            "A121": ("Alano Di Piave", "BL", D(1867, 4, 12), D(2024, 1, 22)),
            "Z118": ("Repubblica Socialista Federale di Jugoslavia", "YU", D(1861, 1, 1),
                     D(2004, 1, 1)),
            "C421": ("Cefalù", "PA", D(1861, 3, 17), None),
            "H501": ("Roma", "RM", D(1884, 9, 11), None),
            "M437": ("Setteville", "BL", D(2024, 1, 22), None),
            "Z110": ("Francia", "FR", D(1861, 1, 1), None),
            "Z160": ("Kosovo", "", D(1861, 1, 1), None),
        }
        for cod, (nome, prov, dal, al) in attesi.items():
            with self.subTest(cod=cod):
                self.assertEqual((luoghi[cod]["nome"], luoghi[cod]["prov"], luoghi[cod]["dal"],
                                  luoghi[cod]["al"]), (nome, prov, dal, al))
        self.assertEqual(len(luoghi), len(CESSATI) + len(IN_VIGORE))

    def test_rifiuti(self):
        casi = [
            ("no object", "export default 1;", "no object literal"),
            ("not JSON", "const X = {data: []};", "not JSON"),
            ("no blocks", file_dati([]).replace('"data": []', '"dati": []'), "no list of blocks"),
            ("a field missing", file_dati([blocco(IN_VIGORE, creationDate=None)]),
             "block 1 has no creationDate"),
            ("one code short", file_dati([blocco(IN_VIGORE, belfioreCode="02a2bl7adc4logm")]),
             "block 1: belfioreCode holds 15 characters, 18 expected for 6 places"),
            ("a digit beyond v", file_dati([blocco(IN_VIGORE, belfioreCode="02a2bl7adc4logmoiw")]),
             "belfioreCode of place 1.6 ('Kosovo'): 'oiw' is not a base-32 number"),
            ("a letter beyond Z", file_dati([blocco(IN_VIGORE, belfioreCode="02a2bl7adc4logmv00")]),
             "belfioreCode of place 1.6 ('Kosovo'): 31744 is not a cadastral code"),
            ("an empty name", file_dati([blocco(IN_VIGORE, name="Agliè||Roma|Setteville|Francia|Kosovo")]),
             "place 1.2 (''): empty name"),
            ("the end before the start",
             file_dati([blocco(CESSATI, expirationDate="0nuo000000000000")]),
             "place 1.2 ('Alano Di Piave'): valid until 1861-01-01, before its start 1867-04-12"),
            ("a code twice", file_dati([blocco(CESSATI), blocco(CESSATI)]),
             "code A002 twice"),
        ]
        for caso, testo, errore in casi:
            with self.subTest(caso):
                with self.assertRaises(imp.DatiErrati) as preso:
                    imp.decodifica(testo)
                self.assertIn(errore, str(preso.exception))


class Unione(unittest.TestCase):
    def righe(self):
        luoghi = imp.decodifica(file_dati([blocco(CESSATI), blocco(IN_VIGORE)]))
        return {r[2]: r for r in imp.unisci(luoghi, ISTAT)}

    def test_regole(self):
        righe = self.righe()
        casi = {
            # ISTAT's name and province over the source's
            "A121": ("Alano di Piave", "BL", "A121", D(1867, 4, 12), D(2024, 1, 22)),
            "A074": ("Agliè", "TO", "A074", D(1861, 3, 17), None),
            # not in the ISTAT list: the source's, UTF-8 read as Latin-1 mended
            "A002": ("Abbadia Sopra Adda", "CO", "A002", D(1863, 2, 23), D(1928, 3, 7)),
            "F298": ("Mollières", "TO", "F298", D(1861, 3, 17), D(1928, 12, 14)),
            # foreign states: EE, even without a code in the source; day 0 open
            "Z110": ("Francia", "EE", "Z110", None, None),
            "Z160": ("Kosovo", "EE", "Z160", None, None),
            # longer than the place box: the fixed short form
            "Z118": ("Rep. Socialista Federale di Jugoslavia", "EE", "Z118", None, D(2004, 1, 1)),
        }
        for cod, attesa in casi.items():
            with self.subTest(cod=cod):
                self.assertEqual(righe[cod], attesa)
        self.assertEqual(imp.riga_csv(righe["A121"]), "Alano di Piave,BL,A121,1867-04-12,2024-01-22\n")
        self.assertEqual(imp.riga_csv(righe["Z110"]), "Francia,EE,Z110,,\n")
        self.assertTrue(all(len(nome) <= 40 for nome in imp.NOMI_BREVI.values()))

    def test_rifiuti(self):
        lungo = "Comune Dal Nome Piuttosto Lungo Di Prova X"  # 42 characters
        casi = [
            ("a long name without a short form", (lungo, "001", "002b", None, "TO"),
             f"A001 {lungo!r} is longer than 40 characters"),
            ("UTF-8 read as Latin-1 that does not mend", ("CittÃ", "001", "002b", None, "TO"),
             "A001 'CittÃ': a character looks like UTF-8 read as Latin-1"),
            ("a municipality without a province", ("Nessuna", "001", "002b", None, "  "),
             "A001 'Nessuna': province '' is not 2 characters"),
            ("a comma in a name", ("Uno, Due", "001", "002b", None, "TO"),
             "cannot write 'Uno, Due' unquoted"),
        ]
        for caso, luogo, errore in casi:
            with self.subTest(caso):
                with self.assertRaises(imp.DatiErrati) as preso:
                    luoghi = imp.decodifica(file_dati([blocco([luogo])]))
                    for riga in imp.unisci(luoghi, {}):
                        imp.riga_csv(riga)
                self.assertIn(errore, str(preso.exception))


class CsvCommittato(unittest.TestCase):
    def test_luoghi_di_controllo(self):
        with open(CSV_COMMITTATO, encoding="utf-8", newline="") as file:
            lettore = csv.reader(file)
            self.assertEqual(next(lettore), ["COMU_DESCR", "COMU_PROV", "COMU_COD", "COMU_DAL", "COMU_AL"])
            righe = {r[2]: r for r in lettore}
        attese = [
            ["Roma", "RM", "H501", "1884-09-11", ""],
            ["Cefalù", "PA", "C421", "1861-03-17", ""],
            ["Francia", "EE", "Z110", "", ""],
            ["Setteville", "BL", "M437", "2024-01-22", ""],
            ["Alano di Piave", "BL", "A121", "1867-04-12", "2024-01-22"],
            ["Abbadia Sopra Adda", "CO", "A002", "1863-02-23", "1928-03-07"],
            ["Agliè", "TO", "A074", "1861-03-17", ""],
            ["Tortolì", "NU", "A355", "1928-05-12", ""],
            ["Challant S. Anselme e Challant S. Victor", "AO", "C592", "1928-06-15", "1946-09-28"],
        ]
        for attesa in attese:
            with self.subTest(attesa[0]):
                self.assertEqual(righe[attesa[2]], attesa)
        # 1 951 ceased places and 8 112 in force, among them 216 states in
        # force; 6 of the ceased are states too.
        self.assertEqual(len(righe), 10063)
        self.assertEqual(sum(1 for r in righe.values() if r[1] == "EE"), 222)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
