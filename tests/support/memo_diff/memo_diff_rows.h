#pragma once

// The rows of the table tests of the output window's text area against
// Qt's, each a run of steps as the fuzzer prints it, kept apart from the
// test class so that its raw strings never meet the meta-object compiler.
void addFoundMemoRows();
void addKnownMemoRows();
