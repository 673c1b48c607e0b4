/*
 * chipmodel.h - an SPI-slave model of the ZR540 as docs/register-map.md describes it.
 *
 * It implements the board hooks of User/zr540_port.c, so the generated driver runs
 * against it unchanged. Every access is recorded. What the chip would not take (a
 * transfer without chip select, an unknown register, a write to a read-only register,
 * a burst past a register's size) ends the run through chipmodel_fail with the access
 * that broke the rule. Plain C, no library beyond <stdint.h>: it runs on the host and
 * on a Cortex-M0 alike.
 */
#ifndef CHIPMODEL_H
#define CHIPMODEL_H

#include <stdint.h>

#define CHIPMODEL_FIFO_SIZE 128u
#define CHIPMODEL_LOG_SIZE 96u
#define CHIPMODEL_LOGGED_BYTES 5u

/* One access: from chip select to release. */
typedef struct {
    uint8_t reg;        /* the address byte without the write flag */
    uint8_t write;      /* 1 write, 0 read */
    uint8_t count;      /* data bytes moved */
    uint8_t data[CHIPMODEL_LOGGED_BYTES]; /* the first data bytes */
} chipmodel_access_t;

/* A few characters of text, built without a C library. */
typedef struct {
    char text[240];
    unsigned length;
} chipmodel_text_t;

void chipmodel_text_add(chipmodel_text_t *t, const char *s);
void chipmodel_text_add_hex(chipmodel_text_t *t, uint8_t value); /* 0x1F */
void chipmodel_text_add_number(chipmodel_text_t *t, uint32_t value);

/* The board hooks the driver declares in zr540.h; the model is their board. */
void zr540_port_select(uint8_t selected);
uint8_t zr540_port_transfer(uint8_t out);
void zr540_port_delay_us(uint32_t us);

/* Provided by the program that runs the model: reports the text and does not return. */
__attribute__((noreturn)) void chipmodel_fail(const char *text);
/* Provided by the program that runs the model: one character of the run's output, as
 * putchar() takes it; the driver's zr540_dump prints through it. */
int chipmodel_put(int c);

/* The register's name, or 0 for an address the chip does not have. */
const char *chipmodel_register_name(uint8_t reg);
/* Bytes one access of the register may move: 1, 5 for an address register, the FIFO size. */
uint8_t chipmodel_register_size(uint8_t reg);

/* The chip after power-on: registers 0, FIFOs empty, the log empty, no options. */
void chipmodel_reset(void);
void chipmodel_clear_log(void);

unsigned chipmodel_access_count(void);
const chipmodel_access_t *chipmodel_access(unsigned index);
/* "access 3 (write TX_ADDR, 5 bytes)" */
void chipmodel_text_add_access(chipmodel_text_t *t, unsigned index);

/* Register contents: a one-byte register, or byte i of an address register. */
uint8_t chipmodel_value(uint8_t reg);
uint8_t chipmodel_address_byte(uint8_t reg, unsigned i);
unsigned chipmodel_tx_fifo_length(void);
unsigned chipmodel_rx_fifo_length(void);
/* Whether chip select is asserted. */
int chipmodel_selected(void);
/* Whether START_RX came last among START_RX and STANDBY. */
int chipmodel_listening(void);

/* What the last START_TX sent, and how many START_TX came. */
unsigned chipmodel_sent_count(void);
unsigned chipmodel_sent_length(void);
const uint8_t *chipmodel_sent_payload(void);

/* Flips one bit of a register as a fault on the board would: `bit` counts in the register's
 * whole value, bits 39:32 of an address register being its first byte. */
void chipmodel_flip_bit(uint8_t reg, unsigned bit);

/* In enhance mode with an acknowledgement asked for, a send ends in MAX_RETRY. */
void chipmodel_answer_no_ack(int on);

/* A packet arrives on `pipe` while listening: RX_FIFO, RX_LEN, STATUS RX_READY and RX_PIPE. */
void chipmodel_deliver(uint8_t pipe, const uint8_t *payload, uint8_t length);

#endif /* CHIPMODEL_H */
