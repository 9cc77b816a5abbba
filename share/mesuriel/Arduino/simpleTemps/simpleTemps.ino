// Temporal: the value of A0 every 50 ms, at 9600 baud (the speed the options start with);
// the computer dates each line as it reads it, which it does every 20 ms at this speed.
void setup() {
  Serial.begin(9600);
}

void loop() {
  Serial.println(analogRead(A0));
  delay(50);
}
