#!/usr/bin/env python3
"""Writes the example documents of share/mesuriel/Exemples: native files (Latin-1, decimal
comma) made from simple physical laws with a little measurement scatter, and a short
sound recording. Run it again after changing a law; the output is deterministic."""
import math
import random
import struct
import wave
from pathlib import Path

DOSSIER = Path(__file__).resolve().parent.parent / "share" / "mesuriel" / "Exemples"


def nombre(x):
    if x == 0:
        return "0"
    return repr(round(x, 6)).replace(".", ",")


def bloc(titre, lignes):
    return [f"\u00a3{len(lignes)} {titre}"] + list(lignes)


def document(nom, grandeurs, lignes, memo, acquisition="CLAVIER", commentaire="",
             modele=(), constantes=()):
    """grandeurs: (nom, unité, signification); lignes: rows of values; constantes:
    (nom, unité, signification, valeur)."""
    texte = ["ORBELINE MESURIEL WINDOWS 1.0"]
    texte += bloc("NOM VAR", [g[0] for g in grandeurs])
    texte += bloc("GENRE VAR", ["0"] * len(grandeurs))
    texte += bloc("UNITE VAR", [g[1] for g in grandeurs])
    texte += bloc("FORMAT VAR", ["0"] * len(grandeurs))
    texte += bloc("PRECISION VAR", ["4"] * len(grandeurs))
    texte += bloc("SIGNIF VAR", [g[2] for g in grandeurs])
    if constantes:
        texte += bloc("NOM CONST", [c[0] for c in constantes])
        texte += bloc("UNITE CONST", [c[1] for c in constantes])
        texte += bloc("SIGNIF CONST", [c[2] for c in constantes])
        texte += bloc("FORMAT CONST", ["0"] * len(constantes))
        texte += bloc("PRECISION CONST", ["4"] * len(constantes))
        texte += bloc("AFF CONST", ["0"] * len(constantes))
    texte += bloc("TRIGO", ["0"])
    texte += bloc("MEMO GRANDEURS", memo)
    if modele:
        texte += bloc("MODELISATION", modele)
    texte += bloc("ACQUISITION", [acquisition, ""])
    texte += bloc("PAGE COMMENT", [commentaire])
    texte.append(f"&{len(lignes)} VALEUR VAR")
    texte += [" ".join(nombre(v) for v in ligne) + " " for ligne in lignes]
    if constantes:
        texte += [f"&{len(constantes)} VALEUR CONST"] + [nombre(c[3]) for c in constantes]
    (DOSSIER / nom).write_bytes(("\n".join(texte) + "\n").encode("latin-1"))


def pendule(alea):
    periode, amortissement = 1.419, 12.0
    lignes = []
    for i in range(121):
        t = 0.05 * i
        theta = 0.26 * math.exp(-t / amortissement) * math.cos(2 * math.pi * t / periode)
        lignes.append((t, theta + alea.gauss(0, 0.002)))
    document("Pendule.mw3",
             [("t", "s", "temps"), ("theta", "rad", "angle avec la verticale")], lignes,
             ["'Pendule simple, fil de 50,0 cm, lâché à 15° de la verticale",
              "omega=d(theta)/d(t)",
              "Ep=m*g*L*(1-cos(theta))",
              "Ec=0.5*m*(L*omega)^2",
              "E=Ep+Ec"],
             commentaire="Pendule de 50 cm",
             modele=["theta=A*exp(-t/tau)*cos(2*pi*t/T+phi)"],
             constantes=[("m", "kg", "masse", 0.2), ("L", "m", "longueur du fil", 0.5),
                         ("g", "m/s²", "pesanteur", 9.81)])


def chute(alea):
    lignes = []
    for i in range(18):
        t = i / 25
        x = 0.012 + alea.gauss(0, 0.002)
        y = 1.20 - 0.5 * 9.81 * t * t + 0.15 * t + alea.gauss(0, 0.002)
        lignes.append((t, x, y))
    document("ChuteLibre.mw3",
             [("t", "s", "temps (image à 25 images/s)"), ("x", "m", "abscisse de la balle"),
              ("y", "m", "altitude de la balle")], lignes,
             ["'Balle lâchée devant une règle, pointée image par image",
              "vy=d(y)/d(t)",
              "ay=d(vy)/d(t)"],
             commentaire="Chute d'une balle de tennis",
             modele=["y=-0.5*g*t^2+v0*t+y0"])


def condensateur(alea):
    r, c, e = 10e3, 100e-6, 5.0
    lignes = []
    for i in range(61):
        t = 0.1 * i
        uc = e * (1 - math.exp(-t / (r * c)))
        lignes.append((t, uc + alea.gauss(0, 0.01)))
    document("ChargeRC.mw3",
             [("t", "s", "temps"), ("uC", "V", "tension aux bornes du condensateur")], lignes,
             ["'Charge d'un condensateur de 100 µF à travers 10 kohms sous 5 V",
              "i=C*d(uC)/d(t)",
              "q=C*uC"],
             commentaire="Charge RC",
             modele=["uC=E*(1-exp(-t/tau))"],
             constantes=[("C", "F", "capacité", 100e-6)])


def titrage(alea):
    ca, va, cb = 0.010, 20.0, 0.020
    pka = 4.76
    lignes = []
    v = 0.0
    while v <= 20.0 + 1e-9:
        h = ph_melange(ca * va, cb * v, va + v, pka)
        lignes.append((v, round(h + alea.gauss(0, 0.01), 2)))
        v += 0.5 if abs(v - 10) > 2 else 0.2
        v = round(v, 1)
    document("TitragePH.mw3",
             [("V", "mL", "volume de soude versé"), ("pH", "", "pH du mélange")], lignes,
             ["'Titrage de 20,0 mL d'acide éthanoïque par la soude à 0,020 mol/L",
              "dpH=d(pH)/d(V)"],
             commentaire="Acide éthanoïque par la soude")


def ph_melange(n_acide, n_base, volume, pka):
    """pH of a weak acid partly neutralised by a strong base (charge balance, by bisection)."""
    ka, ke = 10 ** -pka, 1e-14
    c_acide, c_base = n_acide / volume, n_base / volume
    bas, haut = 0.0, 14.0
    for _ in range(80):
        ph = (bas + haut) / 2
        h = 10 ** -ph
        bilan = h + c_base - ke / h - c_acide * ka / (ka + h)
        if bilan > 0:
            bas = ph
        else:
            haut = ph
    return (bas + haut) / 2


def son(alea):
    frequence, taux, duree = 440.0, 22050, 0.1
    echantillons = []
    for i in range(int(taux * duree)):
        t = i / taux
        s = (math.sin(2 * math.pi * frequence * t) + 0.5 * math.sin(4 * math.pi * frequence * t + 0.3)
             + 0.25 * math.sin(6 * math.pi * frequence * t + 1.1)) * math.exp(-t / 0.3)
        echantillons.append(int(max(-1, min(1, 0.5 * s + alea.gauss(0, 0.005))) * 32767))
    with wave.open(str(DOSSIER / "Diapason.wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(taux)
        f.writeframes(struct.pack(f"<{len(echantillons)}h", *echantillons))


if __name__ == "__main__":
    DOSSIER.mkdir(parents=True, exist_ok=True)
    alea = random.Random(2026)
    for exemple in (pendule, chute, condensateur, titrage, son):
        exemple(alea)
