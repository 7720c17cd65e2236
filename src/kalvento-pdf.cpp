// The PDF worker: reads one PDF's text or draws its first page for the import, in a process
// of its own so that the import can stop it at its limits.
#include "import/extract/PdfWorker.h"

int main(int argc, char **argv)
{
    return PdfWorker::main(argc, argv);
}
