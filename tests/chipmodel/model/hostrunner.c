/*
 * hostrunner.c - runs every configuration's check on the host. A check that fails ends
 * through chipmodel_fail, which jumps back here; the next configuration runs all the same.
 * Prints "PASS name" or "FAIL name: reason" per configuration; exits 1 when any failed.
 */
#include "chipmodel.h"
#include "chipmodelcases.h"

#include <setjmp.h>
#include <stdio.h>

static jmp_buf back_to_runner;
static const char *failure;

void chipmodel_fail(const char *text)
{
    static char kept[256];
    snprintf(kept, sizeof kept, "%s", text);
    failure = kept;
    longjmp(back_to_runner, 1);
}

int chipmodel_put(int c)
{
    return putchar(c);
}

int main(void)
{
    /* Static: longjmp keeps them. */
    static unsigned i;
    static int failed = 0;
    for (i = 0u; i < chipmodel_case_count; ++i) {
        if (setjmp(back_to_runner) == 0) {
            chipmodel_cases[i].check();
            printf("PASS %s\n", chipmodel_cases[i].name);
        } else {
            printf("FAIL %s: %s\n", chipmodel_cases[i].name, failure);
            failed = 1;
        }
    }
    return failed;
}
