// Temporal with the board's clock, at 9600 baud (the speed the options start with): after
// the command "S", each line holds the time in seconds, then the values of A0 and A1, every
// 50 ms. A line holds at most 23 characters: 20 lines a second take less than half of what
// 9600 baud carries.
bool actif = false;

void setup() {
  Serial.begin(9600);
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
  delay(50);
}
