#include "shell.h"

#include "Unit2.h"
#include "gen.h"
#include "tapplication.h"

void setUpApplication(TApplication &application)
{
    application.setTitle(QStringLiteral("Velmora"));
    Form1 = application.createForm<TForm1>();
    // Form2, the output window, is made when "Generate Code" first needs it.
}
