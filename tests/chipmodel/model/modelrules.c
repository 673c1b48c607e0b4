/*
 * modelrules.c - accesses the chip would not take, each one a case that must end in
 * chipmodel_fail with the access named, and one correct access that must pass: the
 * model's own rules, run with hostrunner.c.
 */
#include "chipmodel.h"
#include "chipmodelcases.h"

/* One whole access: select, address byte, `count` data bytes, deselect. Bit 0x80 in the address
   byte makes it a write, so 0x81 writes register 0x01 and 0x01 reads it. In a read the data bytes
   only clock the answer out, and the answer is dropped. */
static void access_bytes(uint8_t address_byte, const uint8_t *data, unsigned count)
{
    unsigned i;
    zr540_port_select(1u);
    (void)zr540_port_transfer(address_byte);
    for (i = 0u; i < count; ++i) {
        (void)zr540_port_transfer(data[i]);
    }
    zr540_port_select(0u);
}

static const uint8_t bytes[8] = {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};

static void write_and_read_back(void)
{
    uint8_t value;
    chipmodel_reset();
    access_bytes(0x81u, bytes, 1u);
    /* Spelled out instead of calling access_bytes, because the byte that comes back is needed
       here. */
    zr540_port_select(1u);
    (void)zr540_port_transfer(0x01u);
    value = zr540_port_transfer(0xFFu);
    zr540_port_select(0u);
    if (value != 1u || chipmodel_value(0x01u) != 1u || chipmodel_access_count() != 2u) {
        chipmodel_fail("RF_CH did not read back what was written");
    }
}

/* A refused access leaves through chipmodel_fail and never returns here. Had the model accepted
   it, the function would return and the runner would print PASS. */
static void transfer_without_select(void)
{
    chipmodel_reset();
    (void)zr540_port_transfer(0x81u);
}

static void select_twice(void)
{
    chipmodel_reset();
    zr540_port_select(1u);
    zr540_port_select(1u);
}

static void write_rx_len(void)
{
    chipmodel_reset();
    access_bytes(0x80u | 0x32u, bytes, 1u);
}

static void write_rx_fifo(void)
{
    chipmodel_reset();
    access_bytes(0x80u | 0x39u, bytes, 1u);
}

static void read_tx_fifo(void)
{
    chipmodel_reset();
    access_bytes(0x38u, bytes, 1u);
}

static void unknown_register(void)
{
    chipmodel_reset();
    access_bytes(0x80u | 0x17u, bytes, 1u);
}

static void burst_past_one_byte(void)
{
    chipmodel_reset();
    access_bytes(0x80u | 0x01u, bytes, 2u);
}

/* `bytes` holds eight, so a burst of six overruns the register and not the array. */
static void burst_past_address(void)
{
    chipmodel_reset();
    access_bytes(0x80u | 0x20u, bytes, 6u);
}

static void read_past_payload(void)
{
    const uint8_t start_rx = 0x02u;
    chipmodel_reset();
    /* Reception must be started first, or the delivery itself would be refused, as in
       deliver_without_listening. */
    access_bytes(0x80u | 0x31u, &start_rx, 1u);
    chipmodel_deliver(0u, bytes, 2u);
    /* Two bytes were delivered, so the third one read is the one past the payload. */
    access_bytes(0x39u, bytes, 3u);
}

static void deliver_without_listening(void)
{
    chipmodel_reset();
    chipmodel_deliver(0u, bytes, 2u);
}

static void send_powered_down(void)
{
    const uint8_t start_tx = 0x01u;
    chipmodel_reset();
    access_bytes(0x80u | 0x31u, &start_tx, 1u);
}

static void poll_forever(void)
{
    unsigned i;
    chipmodel_reset();
    for (i = 0u; i < 2000u; ++i) {
        access_bytes(0x30u, bytes, 1u);
        /* Keeps the record of accesses from growing over the 2000 reads, so that the polling
           itself is what the case tries. */
        chipmodel_clear_log();
    }
}

const chipmodel_case_t chipmodel_cases[] = {
    {"write and read back", write_and_read_back},
    {"transfer without select", transfer_without_select},
    {"select twice", select_twice},
    {"write RX_LEN", write_rx_len},
    {"write RX_FIFO", write_rx_fifo},
    {"read TX_FIFO", read_tx_fifo},
    {"unknown register", unknown_register},
    {"burst past RF_CH", burst_past_one_byte},
    {"burst past TX_ADDR", burst_past_address},
    {"read past the payload", read_past_payload},
    {"deliver without listening", deliver_without_listening},
    {"send powered down", send_powered_down},
    {"poll forever", poll_forever},
};
const unsigned chipmodel_case_count = sizeof chipmodel_cases / sizeof chipmodel_cases[0];
