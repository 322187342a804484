#include "Failure.h"
#include "Project1.h"

int main(int argc, char *argv[])
{
    frames::Application application(argc, argv);
    frames::Program program;
    return application.exec();
}
