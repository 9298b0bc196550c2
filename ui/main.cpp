/*
 * Sets up the application, then runs it; run's result becomes the exit status.
 */
#include "shell.h"
#include "tapplication.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    setUpApplication(application);
    return application.run();
}
