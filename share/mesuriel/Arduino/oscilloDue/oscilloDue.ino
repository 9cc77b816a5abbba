// Oscilloscope for the Arduino Due, 12 bits, at 115200 baud (programming port).
// The computer sends commands, each ended by LF:
//   T<n>   sampling period in µs
//   C<n>   number of channels: 1 (A0) or 2 (A0 and A1)
//   H<n>   trigger: 0 free-running, 1 rising threshold, 2 falling threshold on A0
//   G<n>   trigger level in ADC counts (0..4095)
//   Start  sends samples as lines "t,c1" or "t,c1,c2" ended by LF, t in µs from the sweep's
//          first sample, which is sent at time 0
//   Stop   stops sending
// The board goes on sending until "Stop"; the computer keeps the points it asked for.
// Its memory holds a whole block of 8192 points on two channels.

const int TAILLE = 16384;
const unsigned long PERIODE_DIRECTE = 2000; // µs: from there each sample is sent at once

void setup() {
  Serial.begin(115200);
  analogReadResolution(12);
}

uint16_t echantillons[TAILLE];
unsigned long periode = 500; // µs
byte voies = 2;
byte declenchement = 0;      // 0 free-running, 1 rising, 2 falling threshold on A0
int niveau = 512;            // threshold in ADC counts
bool actif = false;
bool attente = false;        // the block waits for its trigger
bool origine = false;        // the next sample is the sweep's first: its time is 0
unsigned long tDeclenchement = 0;
char commande[16];
byte longueur = 0;

void execute() {
  if (strcmp(commande, "Start") == 0) {
    actif = true;
    attente = true;
  } else if (strcmp(commande, "Stop") == 0) {
    actif = false;
  } else {
    long n = atol(commande + 1);
    switch (commande[0]) {
      case 'T': periode = n > 0 ? n : 1; break;
      case 'C': voies = n == 1 ? 1 : 2; break;
      case 'H': declenchement = n >= 0 && n <= 2 ? n : 0; break;
      case 'G': niveau = n; break;
    }
  }
}

// Reads what the computer sent; true when a command ended (LF) and was carried out.
bool litCommande() {
  bool lue = false;
  while (Serial.available() > 0) {
    char c = Serial.read();
    if (c == '\n') {
      commande[longueur] = 0;
      longueur = 0;
      execute();
      lue = true;
    } else if (c >= 32 && longueur < sizeof(commande) - 1) {
      commande[longueur++] = c;
    }
  }
  return lue;
}

// Waits until A0 crosses the level in the chosen direction (at most one second, then the
// block starts anyway); false when a command came meanwhile.
bool declenche() {
  if (declenchement == 0)
    return true;
  int precedent = analogRead(A0);
  unsigned long debut = millis();
  while (millis() - debut < 1000) {
    if (litCommande())
      return false;
    int v = analogRead(A0);
    if (declenchement == 1 ? (precedent < niveau && v >= niveau) : (precedent > niveau && v <= niveau))
      return true;
    precedent = v;
  }
  return true;
}

void envoie(unsigned long t, unsigned int c1, unsigned int c2) {
  Serial.print(t);
  Serial.print(',');
  Serial.print(c1);
  if (voies == 2) {
    Serial.print(',');
    Serial.print(c2);
  }
  Serial.print('\n');
}

void loop() {
  litCommande();
  if (!actif)
    return;
  if (attente) {
    if (!declenche())
      return;
    attente = false;
    origine = true;
  }
  if (periode >= PERIODE_DIRECTE) {
    // Slow enough to send each sample as it is taken.
    unsigned long t = micros();
    if (origine) {
      tDeclenchement = t;
      origine = false;
    }
    unsigned int c1 = analogRead(A0);
    unsigned int c2 = voies == 2 ? analogRead(A1) : 0;
    envoie(t - tDeclenchement, c1, c2);
    while (micros() - t < periode) {
      if (litCommande())
        return;
    }
    return;
  }
  // Fast: a burst of samples into memory on the board's clock, then sent with their times.
  int points = TAILLE / voies;
  unsigned long t0 = micros();
  if (origine) {
    tDeclenchement = t0;
    origine = false;
  }
  for (int j = 0; j < points; ++j) {
    while (micros() - t0 < (unsigned long)j * periode) {
    }
    echantillons[j * voies] = analogRead(A0);
    if (voies == 2)
      echantillons[j * voies + 1] = analogRead(A1);
  }
  for (int j = 0; j < points; ++j) {
    if (litCommande() && (!actif || attente))
      return; // "Stop", or a new "Start"
    envoie(t0 - tDeclenchement + (unsigned long)j * periode, echantillons[j * voies],
           voies == 2 ? echantillons[j * voies + 1] : 0);
  }
}
