#include "gen.h"
#include "tapplication.h"
#include "Unit2.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    Form1 = application.createForm<TForm1>();
    Form2 = application.createForm<TForm2>();
    return application.run();
}
