#pragma once

// The rows of the table tests of the address field against Qt's line edit,
// each a run of steps as the fuzzer prints it, kept apart from the test
// class so that its raw strings never meet the meta-object compiler.
void addFoundRows();
void addIntendedRows();
