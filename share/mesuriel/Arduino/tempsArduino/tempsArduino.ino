// Temporal with the board's clock: after the command "S", each line holds the time in
// seconds, then the values of A0 and A1.
bool actif = false;

void setup() {
  Serial.begin(115200);
}

void loop() {
  if (Serial.available() > 0 && Serial.read() == 'S')
    actif = true;
  if (!actif)
    return;
  Serial.print(micros() / 1e6, 6);
  Serial.print(',');
  Serial.print(analogRead(A0));
  Serial.print(',');
  Serial.println(analogRead(A1));
  delay(5);
}
