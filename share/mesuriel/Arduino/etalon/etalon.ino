// Point by point with a calibration: the command "Set" (ended by CR, LF or both)
// takes the present value of A0 as the zero of the values sent.
int zero = 0;
String commande = "";

void setup() {
  Serial.begin(9600);
}

void loop() {
  while (Serial.available() > 0) {
    char c = Serial.read();
    if (c == '\r' || c == '\n') {
      if (commande == "Set")
        zero = analogRead(A0);
      commande = "";
    } else
      commande += c;
  }
  Serial.println(analogRead(A0) - zero);
  delay(100);
}
