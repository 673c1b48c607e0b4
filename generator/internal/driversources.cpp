/*
 * Holds the C text of a small ZR540 radio project as string literals and hands each one out as a
 * view; nothing is computed or filled in here. The texts depend on one another: the driver reaches
 * the chip through the select, transfer and delay hooks that its header declares and the port text
 * defines, so a changed hook signature has to change in all three. Driver and port also include
 * easy_reg.h, from which the driver takes its register names, command bits, init table and
 * addresses. The start-up text stands apart and needs only a main() from the project.
 */
#include "generator/internal/driversources.h"

namespace zr::generator {

// The view refers to a string literal, which lives as long as the program, so a caller may keep it
// without copying; the same holds for the other three functions. The prototypes must match the
// definitions in driverSource() and portSource(), because both of those texts include this header.
std::string_view driverHeaderSource()
{
    // The C text begins right after the opening parenthesis, so the result starts with its comment
    // and not with a blank line. The literal ends at the first closing parenthesis that is
    // followed by a double quote, so that pair must not appear anywhere in the C text, not even in
    // a C string or comment.
    return R"(/*
 * zr540.h - a small ZR540 driver: register access over SPI, initialisation,
 * sending and receiving one payload. The SPI hooks below are board specific;
 * fill them in in zr540_port.c.
 */
#ifndef ZR540_H
#define ZR540_H

#include <stdint.h>

#define ZR540_OK 0     /* the payload went out (and was acknowledged, when asked for) */
#define ZR540_NO_ACK 1 /* enhance mode: no acknowledgement after the last retransmission */

/* Board hooks, in zr540_port.c */
void zr540_port_select(uint8_t selected); /* 1: chip select active (low), 0: released */
uint8_t zr540_port_transfer(uint8_t out); /* one SPI byte out, one in */
void zr540_port_delay_us(uint32_t us);
int zr540_port_putc(int c);               /* one character of text out, for zr540_dump */

/* Register access */
void zr540_write_reg(uint8_t reg, uint8_t value);
uint8_t zr540_read_reg(uint8_t reg);
void zr540_write_burst(uint8_t reg, const uint8_t *data, uint8_t len);
void zr540_read_burst(uint8_t reg, uint8_t *data, uint8_t len);

/* Writes the configuration of easy_reg.h and powers the radio up. */
void zr540_init(void);
/* Sends one payload and waits until it is out; ZR540_OK or ZR540_NO_ACK. */
int zr540_send(const uint8_t *payload, uint8_t len);
/* Starts listening on the enabled pipes. */
void zr540_start_receive(void);
/* Copies a received payload into the buffer; its length, or -1 when none has arrived. */
int zr540_receive(uint8_t *payload, uint8_t capacity);

/* Takes one character of text, as putchar() does. */
typedef int (*zr540_put_t)(int c);
/* Reads every register zr540_init() writes, then STATUS, and prints one line each through
 * `put`, "ZR540 0x01 RF_CH 0x30" (docs/register-dump.md): what `zr540 check --dump` reads. */
void zr540_dump(zr540_put_t put);

#endif /* ZR540_H */
)";
}

// In the text, single-register access is a burst of length 1, so chip select frames every transfer
// in just two places. zr540_init() clears CONFIG before anything else and relies on the table to
// write it last; another table order would power the radio up before its settings are complete.
// Flushing the FIFOs and clearing STATUS afterwards keeps an old flag from being taken for a new
// event by zr540_send() or zr540_receive().
std::string_view driverSource()
{
    // In zr540_send() MAX_RETRY decides the result even if TX_DONE is set as well. zr540_receive()
    // clips the length to the buffer: a length of 32 with a capacity of 16 copies 16 bytes and
    // returns 16. zr540_dump() indexes `names` by register address, so that list must stay in
    // address order; its 23 entries cover 0x00 to 0x16, and a higher address prints UNKNOWN.
    // `address_names` is paired with ZR540_REG_TX_ADDR + i, so the pipe addresses must follow
    // TX_ADDR directly.
    return R"(/*
 * zr540.c - register access and the send and receive steps of the ZR540.
 */
#include "zr540.h"

#include "easy_reg.h"

void zr540_write_burst(uint8_t reg, const uint8_t *data, uint8_t len)
{
    uint8_t i;
    zr540_port_select(1u);
    (void)zr540_port_transfer((uint8_t)(reg | ZR540_SPI_WRITE));
    for (i = 0u; i < len; ++i) {
        (void)zr540_port_transfer(data[i]);
    }
    zr540_port_select(0u);
}

void zr540_read_burst(uint8_t reg, uint8_t *data, uint8_t len)
{
    uint8_t i;
    zr540_port_select(1u);
    (void)zr540_port_transfer(reg);
    for (i = 0u; i < len; ++i) {
        data[i] = zr540_port_transfer(0xFFu);
    }
    zr540_port_select(0u);
}

void zr540_write_reg(uint8_t reg, uint8_t value)
{
    zr540_write_burst(reg, &value, 1u);
}

uint8_t zr540_read_reg(uint8_t reg)
{
    uint8_t value = 0u;
    zr540_read_burst(reg, &value, 1u);
    return value;
}

void zr540_init(void)
{
    unsigned int i;
    /* Powered down while the settings change; CONFIG, last in the table, powers up. */
    zr540_write_reg(ZR540_REG_CONFIG, 0x00u);
    zr540_write_burst(ZR540_REG_TX_ADDR, zr540_tx_addr, 5u);
    for (i = 0u; i < 6u; ++i) {
        zr540_write_burst((uint8_t)(ZR540_REG_RX_ADDR_P0 + i), zr540_rx_addr[i], 5u);
    }
    for (i = 0u; i < ZR540_INIT_COUNT; ++i) {
        zr540_write_reg(zr540_init_table[i].reg, zr540_init_table[i].value);
    }
    zr540_write_reg(ZR540_REG_COMMAND, (uint8_t)(ZR540_CMD_FLUSH_TX | ZR540_CMD_FLUSH_RX));
    zr540_write_reg(ZR540_REG_STATUS, ZR540_STATUS_CLEAR_ALL);
    zr540_port_delay_us(150u); /* oscillator start-up */
}

int zr540_send(const uint8_t *payload, uint8_t len)
{
    uint8_t status;
    zr540_write_reg(ZR540_REG_COMMAND, ZR540_CMD_FLUSH_TX);
    zr540_write_burst(ZR540_REG_TX_FIFO, payload, len);
    zr540_write_reg(ZR540_REG_COMMAND, ZR540_CMD_START_TX);
    do {
        status = zr540_read_reg(ZR540_REG_STATUS);
    } while ((status & (ZR540_STATUS_TX_DONE | ZR540_STATUS_MAX_RETRY)) == 0u);
    zr540_write_reg(ZR540_REG_STATUS, status);
    return (status & ZR540_STATUS_MAX_RETRY) != 0u ? ZR540_NO_ACK : ZR540_OK;
}

void zr540_start_receive(void)
{
    zr540_write_reg(ZR540_REG_COMMAND, ZR540_CMD_FLUSH_RX);
    zr540_write_reg(ZR540_REG_COMMAND, ZR540_CMD_START_RX);
}

int zr540_receive(uint8_t *payload, uint8_t capacity)
{
    uint8_t len;
    if ((zr540_read_reg(ZR540_REG_STATUS) & ZR540_STATUS_RX_READY) == 0u) {
        return -1;
    }
    len = zr540_read_reg(ZR540_REG_RX_LEN);
    if (len > capacity) {
        len = capacity;
    }
    zr540_read_burst(ZR540_REG_RX_FIFO, payload, len);
    zr540_write_reg(ZR540_REG_STATUS, ZR540_STATUS_RX_READY);
    return (int)len;
}

static void zr540_put_text(zr540_put_t put, const char *text)
{
    while (*text != '\0') {
        (void)put((unsigned char)*text++);
    }
}

static void zr540_put_hex(zr540_put_t put, uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    (void)put(digits[byte >> 4]);
    (void)put(digits[byte & 0x0Fu]);
}

/* "ZR540 0x20 TX_ADDR 0xE7E7E7E7E7": the bytes in the order SPI moves them. */
static void zr540_dump_line(zr540_put_t put, uint8_t reg, const char *name, const uint8_t *bytes, uint8_t len)
{
    uint8_t i;
    zr540_put_text(put, "ZR540 0x");
    zr540_put_hex(put, reg);
    (void)put(' ');
    zr540_put_text(put, name);
    zr540_put_text(put, " 0x");
    for (i = 0u; i < len; ++i) {
        zr540_put_hex(put, bytes[i]);
    }
    (void)put('\n');
}

void zr540_dump(zr540_put_t put)
{
    /* By address: the one-byte registers from 0x00, the address registers from 0x20. */
    static const char *const names[] = {
        "CONFIG", "RF_CH", "RF_SETUP", "PKT_CTRL", "WHITE_INIT", "ENH_CTRL", "ADDR_WIDTH", "TRX_MODE",
        "EN_RXADDR", "RETR_CTRL", "AUTO_DELAY", "TX_PL_LEN", "RX_PL_LEN", "LEN_FILTER", "RX_TIMEOUT_L",
        "RX_TIMEOUT_H", "TRX_DELAY_L", "TRX_DELAY_H", "HDR_CTRL", "HDR0", "HDR1", "WL_OFFSET", "WL_CTRL"};
    static const char *const address_names[] = {"TX_ADDR", "RX_ADDR_P0", "RX_ADDR_P1", "RX_ADDR_P2",
                                                "RX_ADDR_P3", "RX_ADDR_P4", "RX_ADDR_P5"};
    uint8_t bytes[5];
    unsigned i;
    for (i = 0u; i < 7u; ++i) {
        zr540_read_burst((uint8_t)(ZR540_REG_TX_ADDR + i), bytes, 5u);
        zr540_dump_line(put, (uint8_t)(ZR540_REG_TX_ADDR + i), address_names[i], bytes, 5u);
    }
    for (i = 0u; i < ZR540_INIT_COUNT; ++i) {
        const uint8_t reg = zr540_init_table[i].reg;
        bytes[0] = zr540_read_reg(reg);
        zr540_dump_line(put, reg, reg < sizeof names / sizeof names[0] ? names[reg] : "UNKNOWN", bytes, 1u);
    }
    bytes[0] = zr540_read_reg(ZR540_REG_STATUS);
    zr540_dump_line(put, ZR540_REG_STATUS, "STATUS", bytes, 1u);
}
)";
}

// The hooks compile as they stand, and the user replaces their bodies for the board; the (void)
// casts keep unused parameters from raising warnings until then.
std::string_view portSource()
{
    // The delay counter is volatile because a compiler may otherwise remove a loop that has no
    // effect. It counts four steps per microsecond, so the 150 us of zr540_init() become 600
    // steps, and the real time depends on the core clock.
    return R"(/*
 * zr540_port.c - the board hooks of the ZR540 driver. Connect them to your SPI
 * peripheral (mode 0, ZR540_CFG_SPI_CLOCK_HZ) and to the chip-select pin.
 */
#include "zr540.h"

#include "easy_reg.h"

void zr540_port_select(uint8_t selected)
{
    /* Drive the chip-select pin low when selected is 1, high when it is 0. */
    (void)selected;
}

uint8_t zr540_port_transfer(uint8_t out)
{
    /* Send `out` on MOSI and return the byte clocked in on MISO. */
    (void)out;
    return 0u;
}

void zr540_port_delay_us(uint32_t us)
{
    /* A rough busy wait; replace it with a timer for exact delays. */
    volatile uint32_t n = us * 4u;
    while (n > 0u) {
        --n;
    }
}

int zr540_port_putc(int c)
{
    /* Send `c` on a UART (or a debugger's console): zr540_dump prints through it. */
    return c;
}
)";
}

// The table holds the 16 system entries of a Cortex-M0 and no peripheral interrupts; those would
// have to follow entry 15.
std::string_view startupSource()
{
    // The order of the entries is fixed by the hardware: SVCall must stay at index 11, PendSV at
    // 14 and SysTick at 15, which is what the zeros between them are for. The first entry points
    // one past the end of the 1024-byte stack area because the stack grows downwards. The `used`
    // attribute keeps the table, which no C code refers to, from being dropped by the compiler.
    return R"(/*
 * startup.c - vector table and reset handler of a generic Cortex-M0.
 */
#include <stdint.h>

typedef void (*zr540_vector_t)(void);

extern int main(void);
void Reset_Handler(void);
void Default_Handler(void);

static uint32_t stack_area[256];

__attribute__((section("RESET"), used))
const zr540_vector_t vector_table[16] = {
    (zr540_vector_t)(void *)&stack_area[256], /* initial stack pointer */
    Reset_Handler,
    Default_Handler, /* NMI */
    Default_Handler, /* HardFault */
    0, 0, 0, 0, 0, 0, 0,
    Default_Handler, /* SVCall */
    0, 0,
    Default_Handler, /* PendSV */
    Default_Handler, /* SysTick */
};

void Reset_Handler(void)
{
#if defined(__ARMCC_VERSION)
    /* The C library start-up fills RAM and then calls main. */
    extern void __main(void);
    __main();
#else
    (void)main();
#endif
    for (;;) {
    }
}

void Default_Handler(void)
{
    for (;;) {
    }
}
)";
}

} // namespace zr::generator
