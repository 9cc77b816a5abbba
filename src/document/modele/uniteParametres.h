#pragma once
// Units of the parameters of the models of the data, and of the parameters graph, which
// nobody types: inferred from the units of each model's ordinate and abscissa. A conflict
// leaves the unit marked incorrect, never raises.

void UniteParametres();
void UniteParametresGlb();
