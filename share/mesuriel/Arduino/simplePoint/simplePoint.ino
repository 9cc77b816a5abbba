// Point by point: the values of inputs A0 and A1, one line every 100 ms,
// fields separated by a comma, at 9600 baud.
void setup() {
  Serial.begin(9600);
}

void loop() {
  Serial.print(analogRead(A0));
  Serial.print(',');
  Serial.println(analogRead(A1));
  delay(100);
}
