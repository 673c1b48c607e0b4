/*
 * driverchecks.c - runs the generated driver of one configuration against the chip model
 * and checks what it did: the registers hold the header's values, written in the order the
 * register map promises; a payload goes out whole; a received one comes back whole; in
 * enhance mode a send without acknowledgement is reported.
 *
 * Compiled once per configuration, next to that configuration's Driver/ sources, with
 * CHIPMODEL_CHECK_ENTRY naming the one function it exports.
 */
#include "chipmodel.h"
#include "easy_reg.h"
#include "zr540.h"

#ifndef CHIPMODEL_CHECK_ENTRY
/* The default name suits a single build. The function has external linkage, so configurations
   linked into one program each need a name of their own. */
#define CHIPMODEL_CHECK_ENTRY chipmodel_check
#endif

void CHIPMODEL_CHECK_ENTRY(void);

/* A check may flip one bit of a register after zr540_init(): CHIPMODEL_FLIP_REG, _BIT. */
#ifdef CHIPMODEL_FLIP_REG
#define CHIPMODEL_FLIPPED 1
#else
/* Defined as 0 or 1 either way, so the entry function can test it in a plain if. The send and
   receive checks stay referenced in a flipped build too; unreferenced static functions would warn,
   and -Werror turns that into an error. */
#define CHIPMODEL_FLIPPED 0
#endif

/* The result is never null, so callers append it to a message without a test of their own. */
static const char *name_of(uint8_t reg)
{
    const char *name = chipmodel_register_name(reg);
    return name != 0 ? name : "an unknown register";
}

/* "access 9 (write CONFIG = 0x05): " followed by the parts, then the run ends. */
__attribute__((noreturn)) static void fail_at(unsigned index, const char *what, const char *more)
{
    /* The text may live on the stack because chipmodel_fail does not return: this frame still
       exists while the text is reported, and the host runner copies it before it jumps. */
    chipmodel_text_t t = {{0}, 0u};
    chipmodel_text_add_access(&t, index);
    chipmodel_text_add(&t, ": ");
    chipmodel_text_add(&t, what);
    chipmodel_text_add(&t, more);
    chipmodel_fail(t.text);
}

/* `reg` and `what` are joined without a space, so `what` brings its own: "TX_ADDR" and " byte 1"
   give "TX_ADDR byte 1 is 0x00, the header gives 0x12". An empty `what` leaves the bare register
   name. */
__attribute__((noreturn)) static void fail_value(const char *reg, const char *what, uint8_t got, uint8_t expected)
{
    chipmodel_text_t t = {{0}, 0u};
    chipmodel_text_add(&t, reg);
    chipmodel_text_add(&t, what);
    chipmodel_text_add(&t, " is ");
    chipmodel_text_add_hex(&t, got);
    chipmodel_text_add(&t, ", the header gives ");
    chipmodel_text_add_hex(&t, expected);
    chipmodel_fail(t.text);
}

/* The access at `index`, which the map says must be a write of `reg`. */
static const chipmodel_access_t *expect_write(unsigned index, uint8_t reg, const char *why)
{
    const chipmodel_access_t *a = chipmodel_access(index);
    chipmodel_text_t t = {{0}, 0u};
    /* A null access means nothing was recorded at this index. It has to be tested first, as the
       other two conditions read through the pointer. */
    if (a == 0 || !a->write || a->reg != reg) {
        chipmodel_text_add(&t, "the register map puts a write of ");
        chipmodel_text_add(&t, name_of(reg));
        chipmodel_text_add(&t, " here");
        if (a == 0) {
            chipmodel_text_add(&t, ", but the driver stopped");
        }
        fail_at(index, t.text, why);
    }
    /* The model itself stops a burst that is too long; a short one, such as 4 bytes to an address
       register, is caught here. Callers may therefore read data[0] of the access they get back. */
    if (a->count != chipmodel_register_size(reg)) {
        chipmodel_text_add(&t, name_of(reg));
        chipmodel_text_add(&t, " takes ");
        chipmodel_text_add_number(&t, chipmodel_register_size(reg));
        chipmodel_text_add(&t, chipmodel_register_size(reg) == 1u ? " byte" : " bytes");
        chipmodel_text_add(&t, ", the driver wrote ");
        chipmodel_text_add_number(&t, a->count);
        fail_at(index, t.text, "");
    }
    return a;
}

/* CONFIG = 0, TX_ADDR, RX_ADDR_P0..P5, the table (CONFIG last), FIFOs flushed, STATUS cleared. */
static void check_initialisation_order(void)
{
    /* `next` is the log index of the access expected next. Index 0 has to be the first access of
       zr540_init, so the log must not be cleared, nor the driver called again, before this check. */
    unsigned next = 0u;
    unsigned i;
    uint8_t flushed = 0u;
    const chipmodel_access_t *a = expect_write(next, ZR540_REG_CONFIG, " (powered down first)");
    if (a->data[0] != 0x00u) {
        fail_at(next, "CONFIG must be 0x00 first, powered down while the settings change", "");
    }
    ++next;
    (void)expect_write(next++, ZR540_REG_TX_ADDR, " (the addresses follow CONFIG = 0)");
    for (i = 0u; i < 6u; ++i) {
        (void)expect_write(next++, (uint8_t)(ZR540_REG_RX_ADDR_P0 + i), " (the pipe addresses, P0 to P5)");
    }
    /* Each table entry must appear as one write at its own place in the log: entry i is access 8 +
       i, after CONFIG, TX_ADDR and the six pipe addresses. */
    for (i = 0u; i < ZR540_INIT_COUNT; ++i) {
        a = expect_write(next, zr540_init_table[i].reg, " (zr540_init_table, in order)");
        if (a->data[0] != zr540_init_table[i].value) {
            chipmodel_text_t t = {{0}, 0u};
            chipmodel_text_add(&t, "the header gives ");
            chipmodel_text_add(&t, name_of(a->reg));
            chipmodel_text_add(&t, " = ");
            chipmodel_text_add_hex(&t, zr540_init_table[i].value);
            fail_at(next, t.text, "");
        }
        /* CONFIG passes at the last index only. In a table of 20 entries that is i = 19; a CONFIG
           at i = 5 fails even if another one ends the table. */
        if (a->reg == ZR540_REG_CONFIG && i + 1u != ZR540_INIT_COUNT) {
            fail_at(next, "CONFIG is written before the rest of the table; it must come last", "");
        }
        ++next;
    }
    /* This reads the table, not the log: the loop above has shown that the two agree, so the last
       entry is also what the chip received. Bit 0 of CONFIG is PWR_UP. */
    if (zr540_init_table[ZR540_INIT_COUNT - 1u].reg != ZR540_REG_CONFIG ||
        (zr540_init_table[ZR540_INIT_COUNT - 1u].value & 0x01u) == 0u) {
        chipmodel_fail("zr540_init_table does not end with CONFIG and PWR_UP");
    }
    /* The flushes may come as one COMMAND write with both bits or as several writes in either
       order. Their values are ORed together, and the first access that is not a COMMAND write ends
       the run. */
    while (chipmodel_access(next) != 0 && chipmodel_access(next)->reg == ZR540_REG_COMMAND &&
           chipmodel_access(next)->write) {
        flushed |= chipmodel_access(next)->data[0];
        ++next;
    }
    if ((flushed & (ZR540_CMD_FLUSH_TX | ZR540_CMD_FLUSH_RX)) != (ZR540_CMD_FLUSH_TX | ZR540_CMD_FLUSH_RX)) {
        fail_at(next, "both FIFOs must be flushed (COMMAND FLUSH_TX and FLUSH_RX) after CONFIG", "");
    }
    a = expect_write(next, ZR540_REG_STATUS, " (STATUS cleared last)");
    /* The flags are cleared by writing ones to them, so each bit of the mask must be set; bits
       outside the mask are not judged. */
    if ((a->data[0] & ZR540_STATUS_CLEAR_ALL) != ZR540_STATUS_CLEAR_ALL) {
        fail_at(next, "STATUS must be written with every flag to clear them", "");
    }
    ++next;
    /* Even a read at this point counts as an access and fails the check. */
    if (chipmodel_access(next) != 0) {
        fail_at(next, "the initialisation goes on after STATUS was cleared", "");
    }
}

/* Every register of the model against the header: the table's value, the addresses, and
 * the power-on 0 for a register the table leaves alone. */
static void check_registers(void)
{
    unsigned reg, i;
    /* Addresses without a name are skipped, as the chip has no register there. */
    for (reg = 0u; reg < 0x20u; ++reg) {
        uint8_t expected = 0u;
        if (chipmodel_register_name((uint8_t)reg) == 0) {
            continue;
        }
        /* The loop runs on after a match, so for a register listed twice the later entry counts,
           just as the later write is the one that stays in the chip. */
        for (i = 0u; i < ZR540_INIT_COUNT; ++i) {
            if (zr540_init_table[i].reg == reg) {
                expected = zr540_init_table[i].value;
            }
        }
        if (chipmodel_value((uint8_t)reg) != expected) {
            fail_value(name_of((uint8_t)reg), "", chipmodel_value((uint8_t)reg), expected);
        }
    }
    /* Index 0 is TX_ADDR and 1 to 6 are the pipes P0 to P5: reg = 3 compares register TX_ADDR + 3
       with zr540_rx_addr[2]. This relies on the pipe registers following TX_ADDR directly. */
    for (reg = 0u; reg < 7u; ++reg) {
        const uint8_t *bytes = reg == 0u ? zr540_tx_addr : zr540_rx_addr[reg - 1u];
        const uint8_t address = (uint8_t)(ZR540_REG_TX_ADDR + reg);
        for (i = 0u; i < 5u; ++i) {
            if (chipmodel_address_byte(address, i) != bytes[i]) {
                static const char *const byte_names[5] = {" byte 0 (Addr[39:32])", " byte 1", " byte 2",
                                                          " byte 3", " byte 4 (Addr[7:0])"};
                fail_value(name_of(address), byte_names[i], chipmodel_address_byte(address, i), bytes[i]);
            }
        }
    }
    /* The first loop would accept a STATUS value that the table sets; here nothing but 0 passes. */
    if (chipmodel_value(ZR540_REG_STATUS) != 0u) {
        fail_value("STATUS", " after initialisation", chipmodel_value(ZR540_REG_STATUS), 0u);
    }
    if (chipmodel_tx_fifo_length() != 0u || chipmodel_rx_fifo_length() != 0u) {
        chipmodel_fail("a FIFO holds bytes after initialisation");
    }
}

/* An access lasts from chip select to release, so a driver function that returns with chip select
   asserted leaves its last access unfinished. Call this right after the driver function it names. */
static void expect_released(const char *function)
{
    if (chipmodel_selected()) {
        chipmodel_text_t t = {{0}, 0u};
        chipmodel_text_add(&t, "chip select is still asserted after ");
        chipmodel_text_add(&t, function);
        chipmodel_text_add(&t, " returned");
        chipmodel_fail(t.text);
    }
}

/* The step 37 is odd, so no value repeats within 256 bytes, and a lost, doubled or swapped byte
   shows in the comparison. Seed 0x5A gives 0x5A, 0x7F, 0xA4; sums past 0xFF wrap. */
static void fill(uint8_t *buffer, unsigned length, uint8_t seed)
{
    unsigned i;
    for (i = 0u; i < length; ++i) {
        buffer[i] = (uint8_t)(seed + 37u * i);
    }
}

static void expect_status_cleared(const char *after)
{
    if ((chipmodel_value(ZR540_REG_STATUS) & ZR540_STATUS_CLEAR_ALL) != 0u) {
        chipmodel_text_t t = {{0}, 0u};
        chipmodel_text_add(&t, "STATUS is ");
        chipmodel_text_add_hex(&t, chipmodel_value(ZR540_REG_STATUS));
        chipmodel_text_add(&t, " after ");
        chipmodel_text_add(&t, after);
        chipmodel_text_add(&t, "; the driver must clear the flag it saw");
        chipmodel_fail(t.text);
    }
}

static void check_send(void)
{
    /* Static, so the buffer takes no stack on the Cortex-M0. */
    static uint8_t payload[ZR540_CFG_FIFO_SIZE];
    const unsigned length = ZR540_CFG_TX_LEN;
    unsigned i;
    int result;
    fill(payload, length, 0x5Au);
    result = zr540_send(payload, (uint8_t)length);
    expect_released("zr540_send");
    /* The model counts START_TX from its reset, so this must be the first send of the run;
       check_send_without_ack, which sends again, has to follow it. */
    if (chipmodel_sent_count() != 1u) {
        chipmodel_fail("zr540_send gave no COMMAND START_TX");
    }
    /* Both lengths must match: the bytes in the FIFO at START_TX and the register that tells the
       chip how many to send. With that settled, the loop below compares the whole packet. */
    if (chipmodel_sent_length() != length || chipmodel_value(ZR540_REG_TX_PL_LEN) != length) {
        chipmodel_text_t t = {{0}, 0u};
        chipmodel_text_add(&t, "TX_FIFO held ");
        chipmodel_text_add_number(&t, chipmodel_sent_length());
        chipmodel_text_add(&t, " bytes at START_TX; the configured length (TX_PL_LEN) is ");
        chipmodel_text_add_number(&t, chipmodel_value(ZR540_REG_TX_PL_LEN));
        chipmodel_fail(t.text);
    }
    for (i = 0u; i < length; ++i) {
        if (chipmodel_sent_payload()[i] != payload[i]) {
            chipmodel_fail("TX_FIFO at START_TX differs from the payload given to zr540_send");
        }
    }
    /* The model has not been told to withhold an acknowledgement since its reset, so this send has
       to succeed in every mode. */
    if (result != ZR540_OK) {
        chipmodel_fail("zr540_send reported ZR540_NO_ACK for a packet the chip sent (TX_DONE)");
    }
    expect_status_cleared("a send");
}

/* The chip answers MAX_RETRY in enhance mode when an acknowledgement is asked for; otherwise
 * it waits for none and the send succeeds. */
static void check_send_without_ack(void)
{
    static uint8_t payload[ZR540_CFG_FIFO_SIZE];
    /* The && binds before the ?:. Enhance mode with TX_NOACK 0 expects ZR540_NO_ACK; enhance mode
       with TX_NOACK 1, or no enhance mode, expects ZR540_OK. */
    const int expected = ZR540_CFG_ENHANCE && !ZR540_CFG_TX_NOACK ? ZR540_NO_ACK : ZR540_OK;
    int result;
    /* The option covers this one send and is off again before the result is judged. */
    chipmodel_answer_no_ack(1);
    fill(payload, ZR540_CFG_TX_LEN, 0x11u);
    result = zr540_send(payload, (uint8_t)ZR540_CFG_TX_LEN);
    chipmodel_answer_no_ack(0);
    if (result != expected) {
        chipmodel_fail(expected == ZR540_NO_ACK
                           ? "zr540_send did not report ZR540_NO_ACK when the chip answered MAX_RETRY"
                           : "zr540_send reported a missing acknowledgement where none was asked for");
    }
    /* Holds for both outcomes: the driver has to clear MAX_RETRY just as it clears TX_DONE. */
    expect_status_cleared("a send without acknowledgement");
}

static void check_receive(void)
{
    static uint8_t sent[ZR540_CFG_FIFO_SIZE];
    static uint8_t received[ZR540_CFG_FIFO_SIZE];
    const unsigned length = ZR540_CFG_RX_LEN;
    unsigned i;
    int result;
    /* Listening has to begin before the delivery below, because the model takes a packet only
       while it listens. */
    zr540_start_receive();
    if (!chipmodel_listening()) {
        chipmodel_fail("zr540_start_receive did not start listening (COMMAND START_RX)");
    }
    /* With nothing received the driver must return -1 at once. A driver that waited here would
       hang, since the packet is delivered only after this call. */
    if (zr540_receive(received, (uint8_t)sizeof received) != -1) {
        chipmodel_fail("zr540_receive returned a payload before one arrived");
    }
    fill(sent, length, 0xA5u);
    chipmodel_deliver(0u, sent, (uint8_t)length);
    result = zr540_receive(received, (uint8_t)sizeof received);
    expect_released("zr540_receive");
    if (result != (int)length) {
        chipmodel_text_t t = {{0}, 0u};
        chipmodel_text_add(&t, "zr540_receive returned ");
        /* chipmodel_text_add_number takes an unsigned value, so a negative result goes in as text. */
        chipmodel_text_add(&t, result < 0 ? "-1" : "");
        if (result >= 0) {
            chipmodel_text_add_number(&t, (uint32_t)result);
        }
        chipmodel_text_add(&t, " for a payload of RX_LEN ");
        chipmodel_text_add_number(&t, length);
        chipmodel_fail(t.text);
    }
    for (i = 0u; i < length; ++i) {
        if (received[i] != sent[i]) {
            chipmodel_fail("zr540_receive's payload differs from what RX_FIFO held");
        }
    }
    /* A byte left behind would come out ahead of the next payload. */
    if (chipmodel_rx_fifo_length() != 0u) {
        chipmodel_fail("zr540_receive left bytes in RX_FIFO");
    }
    expect_status_cleared("a receive");
}

void CHIPMODEL_CHECK_ENTRY(void)
{
    /* The configurations of one program share a single model, and one that failed was left in the
       middle of its check. The reset keeps its registers, log and options from reaching this one. */
    chipmodel_reset();
    zr540_init();
    expect_released("zr540_init");
    check_initialisation_order();
    /* Comes before the bit flip below, which would make the chip differ from the header. */
    check_registers();
    /* What the chip holds, for the test to read back as `zr540 check --dump` does; a bit
     * flipped first stands for a board whose chip lost one. */
#ifdef CHIPMODEL_FLIP_REG
    chipmodel_flip_bit(CHIPMODEL_FLIP_REG, CHIPMODEL_FLIP_BIT);
#endif
    /* The log has a fixed size, so the accesses of the initialisation are dropped before the dump
       adds its own, and those again before the sends or the receive. */
    chipmodel_clear_log();
    /* The dump is printed before the runner's PASS or FAIL line; the test relies on that order to
       tell whose dump it is. */
    zr540_dump(chipmodel_put);
    expect_released("zr540_dump");
    chipmodel_clear_log();
    /* Returning normally makes the runner print PASS, so a flipped case passes once its dump is
       out. */
    if (CHIPMODEL_FLIPPED) {
        return; /* the chip no longer holds the configuration: nothing more to check */
    }
    /* A configuration has one role, fixed when it is compiled, so one of the two branches runs. */
    if (ZR540_CFG_ROLE_TX) {
        check_send();
        check_send_without_ack();
    } else {
        check_receive();
    }
}
