// Temporal: the value of A0 every 10 ms; the computer dates each line.
void setup() {
  Serial.begin(115200);
}

void loop() {
  Serial.println(analogRead(A0));
  delay(10);
}
