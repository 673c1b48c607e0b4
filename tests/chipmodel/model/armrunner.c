/*
 * armrunner.c - runs every configuration's check on a Cortex-M0 under QEMU with
 * semihosting: prints "PASS name" per configuration and ends QEMU with exit code 0, or
 * prints "FAIL name: reason" at the first failure and ends it with exit code 1. There is
 * no C library: output and exit go through the semihosting calls themselves.
 */
#include "chipmodel.h"
#include "chipmodelcases.h"

#define SYS_WRITE0 0x04u
#define SYS_EXIT 0x18u
#define ADP_STOPPED_APPLICATION_EXIT 0x20026u
#define ADP_STOPPED_RUN_TIME_ERROR 0x20023u

static const char *current = "";

static void semihost(uint32_t operation, const void *argument)
{
    register uint32_t r0 __asm__("r0") = operation;
    register const void *r1 __asm__("r1") = argument;
    __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
}

static void print(const char *text)
{
    semihost(SYS_WRITE0, text);
}

__attribute__((noreturn)) static void stop(uint32_t reason)
{
    /* On 32-bit ARM the reason is passed directly; QEMU exits 0 only for an application exit. */
    semihost(SYS_EXIT, (const void *)reason);
    for (;;) {
    }
}

void chipmodel_fail(const char *text)
{
    print("FAIL ");
    print(current);
    print(": ");
    print(text);
    print("\n");
    stop(ADP_STOPPED_RUN_TIME_ERROR);
}

/* Semihosting writes whole texts: a line is kept until it ends. */
int chipmodel_put(int c)
{
    static char line[96];
    static unsigned length = 0u;
    line[length++] = (char)c;
    if (c == '\n' || length + 1u == sizeof line) {
        line[length] = '\0';
        print(line);
        length = 0u;
    }
    return c;
}

int main(void)
{
    unsigned i;
    for (i = 0u; i < chipmodel_case_count; ++i) {
        current = chipmodel_cases[i].name;
        chipmodel_cases[i].check();
        print("PASS ");
        print(current);
        print("\n");
    }
    stop(ADP_STOPPED_APPLICATION_EXIT);
}

/* GCC may call these even in a freestanding build. */
void *memset(void *to, int value, __SIZE_TYPE__ size);
void *memcpy(void *to, const void *from, __SIZE_TYPE__ size);

void *memset(void *to, int value, __SIZE_TYPE__ size)
{
    volatile unsigned char *p = to;
    while (size-- > 0u) {
        *p++ = (unsigned char)value;
    }
    return to;
}

void *memcpy(void *to, const void *from, __SIZE_TYPE__ size)
{
    volatile unsigned char *p = to;
    const unsigned char *q = from;
    while (size-- > 0u) {
        *p++ = *q++;
    }
    return to;
}
