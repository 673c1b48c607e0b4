/*
 * chipmodel.c - the ZR540 as the driver sees it over SPI; see chipmodel.h.
 */
#include "chipmodel.h"

/* Top bit of the address byte, set for a write; the low seven bits are the register. So 0xB1
   writes register 0x31 and 0x31 reads it. */
#define SPI_WRITE 0x80u

#define REG_CONFIG 0x00u
#define REG_ENH_CTRL 0x05u
#define REG_STATUS 0x30u
#define REG_COMMAND 0x31u
#define REG_RX_LEN 0x32u
#define REG_TX_FIFO 0x38u
#define REG_RX_FIFO 0x39u
#define FIRST_ADDRESS_REG 0x20u
#define ADDRESS_REGS 7u

/* These three flags are cleared by writing 1 to them. The pipe number of a waiting payload sits
   above them, in bits 3 to 5. */
#define STATUS_TX_DONE 0x01u
#define STATUS_RX_READY 0x02u
#define STATUS_MAX_RETRY 0x04u

#define CMD_START_TX 0x01u
#define CMD_START_RX 0x02u
#define CMD_FLUSH_TX 0x04u
#define CMD_FLUSH_RX 0x08u
#define CMD_STANDBY 0x10u

#define ENH_EN 0x01u
#define ENH_TX_NOACK 0x04u

/* A send completes after the driver has polled STATUS this often, so that its wait loop runs. */
#define POLLS_UNTIL_SENT 2u
/* More polls than this without a change: the driver waits for something that never comes. */
#define POLL_LIMIT 1000u

enum access_kind { READ_WRITE, READ_ONLY, WRITE_ONLY };

/* The size is both the number of data bytes a register holds and the longest burst one access may
   make; the address does not advance within a burst. */
typedef struct {
    uint8_t address;
    const char *name;
    uint8_t size;
    enum access_kind kind;
} register_info_t;

/* A size of 5 is also how write_byte and read_byte recognise an address register, so a 5-byte
   entry outside 0x20 to 0x26 would index chip.address out of range. */
static const register_info_t registers[] = {
    {0x00u, "CONFIG", 1u, READ_WRITE},       {0x01u, "RF_CH", 1u, READ_WRITE},
    {0x02u, "RF_SETUP", 1u, READ_WRITE},     {0x03u, "PKT_CTRL", 1u, READ_WRITE},
    {0x04u, "WHITE_INIT", 1u, READ_WRITE},   {0x05u, "ENH_CTRL", 1u, READ_WRITE},
    {0x06u, "ADDR_WIDTH", 1u, READ_WRITE},   {0x07u, "TRX_MODE", 1u, READ_WRITE},
    {0x08u, "EN_RXADDR", 1u, READ_WRITE},    {0x09u, "RETR_CTRL", 1u, READ_WRITE},
    {0x0Au, "AUTO_DELAY", 1u, READ_WRITE},   {0x0Bu, "TX_PL_LEN", 1u, READ_WRITE},
    {0x0Cu, "RX_PL_LEN", 1u, READ_WRITE},    {0x0Du, "LEN_FILTER", 1u, READ_WRITE},
    {0x0Eu, "RX_TIMEOUT_L", 1u, READ_WRITE}, {0x0Fu, "RX_TIMEOUT_H", 1u, READ_WRITE},
    {0x10u, "TRX_DELAY_L", 1u, READ_WRITE},  {0x11u, "TRX_DELAY_H", 1u, READ_WRITE},
    {0x12u, "HDR_CTRL", 1u, READ_WRITE},     {0x13u, "HDR0", 1u, READ_WRITE},
    {0x14u, "HDR1", 1u, READ_WRITE},         {0x15u, "WL_OFFSET", 1u, READ_WRITE},
    {0x16u, "WL_CTRL", 1u, READ_WRITE},      {0x20u, "TX_ADDR", 5u, READ_WRITE},
    {0x21u, "RX_ADDR_P0", 5u, READ_WRITE},   {0x22u, "RX_ADDR_P1", 5u, READ_WRITE},
    {0x23u, "RX_ADDR_P2", 5u, READ_WRITE},   {0x24u, "RX_ADDR_P3", 5u, READ_WRITE},
    {0x25u, "RX_ADDR_P4", 5u, READ_WRITE},   {0x26u, "RX_ADDR_P5", 5u, READ_WRITE},
    {0x30u, "STATUS", 1u, READ_WRITE},       {0x31u, "COMMAND", 1u, WRITE_ONLY},
    {0x32u, "RX_LEN", 1u, READ_ONLY},        {0x38u, "TX_FIFO", CHIPMODEL_FIFO_SIZE, WRITE_ONLY},
    {0x39u, "RX_FIFO", CHIPMODEL_FIFO_SIZE, READ_ONLY},
};
#define REGISTER_COUNT (sizeof registers / sizeof registers[0])

/* One chip, shared by the port functions the driver calls and the chipmodel functions the checks
   call. Single-byte registers live in value, indexed by register address; the 5-byte ones live in
   address, in the order their bytes cross SPI; sent keeps the last payload after the FIFO is
   emptied. */
static struct {
    uint8_t value[0x40];
    uint8_t address[ADDRESS_REGS][5];
    uint8_t tx_fifo[CHIPMODEL_FIFO_SIZE];
    unsigned tx_length;
    uint8_t rx_fifo[CHIPMODEL_FIFO_SIZE];
    unsigned rx_length;
    unsigned rx_read;
    uint8_t sent[CHIPMODEL_FIFO_SIZE];
    unsigned sent_length;
    unsigned sent_count;
    unsigned polls_until_sent; /* 0: no send under way */
    unsigned polls_without_change;
    int listening;
    int no_ack;

    int selected;
    int addressed; /* the address byte of this access has come */
    const register_info_t *reg;
    chipmodel_access_t log[CHIPMODEL_LOG_SIZE];
    unsigned log_length;
    unsigned total_accesses; /* also those the full log could not keep */
} chip;

/* Text that does not fit is cut off; the result stays terminated, so a long message loses its end
   rather than overrunning. */
void chipmodel_text_add(chipmodel_text_t *t, const char *s)
{
    while (*s != '\0' && t->length + 1u < sizeof t->text) {
        t->text[t->length++] = *s++;
    }
    t->text[t->length] = '\0';
}

void chipmodel_text_add_hex(chipmodel_text_t *t, uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    char s[5] = {'0', 'x', digits[value >> 4], digits[value & 0x0Fu], '\0'};
    chipmodel_text_add(t, s);
}

/* The digits are filled in from the end, as the lowest comes first. Eleven characters hold the
   largest value, 4294967295, and its terminator; the do loop makes 0 print as "0". */
void chipmodel_text_add_number(chipmodel_text_t *t, uint32_t value)
{
    char s[11];
    unsigned i = sizeof s - 1u;
    s[i] = '\0';
    do {
        s[--i] = (char)('0' + value % 10u);
        value /= 10u;
    } while (value != 0u);
    chipmodel_text_add(t, &s[i]);
}

/* Returns null for an address the table lacks, such as 0x17; begin_access turns that into a
   refusal. */
static const register_info_t *find_register(uint8_t reg)
{
    unsigned i;
    for (i = 0u; i < REGISTER_COUNT; ++i) {
        if (registers[i].address == reg) {
            return &registers[i];
        }
    }
    return 0;
}

const char *chipmodel_register_name(uint8_t reg)
{
    const register_info_t *info = find_register(reg);
    return info != 0 ? info->name : 0;
}

uint8_t chipmodel_register_size(uint8_t reg)
{
    const register_info_t *info = find_register(reg);
    return info != 0 ? info->size : 0u;
}

/* Forgets the accesses but keeps registers, FIFOs and send state. Call it between accesses: a
   transfer under way finds its entry at log_length - 1. */
void chipmodel_clear_log(void)
{
    chip.log_length = 0u;
    chip.total_accesses = 0u;
}

/* Clears everything, including the log, the chip select and the no-acknowledge switch, so
   chipmodel_answer_no_ack has to be called again after it. */
void chipmodel_reset(void)
{
    unsigned i;
    uint8_t *bytes = (uint8_t *)&chip;
    /* A byte loop rather than memset: the Cortex-M0 build has no C library. */
    for (i = 0u; i < sizeof chip; ++i) {
        bytes[i] = 0u;
    }
}

unsigned chipmodel_access_count(void)
{
    return chip.log_length;
}

const chipmodel_access_t *chipmodel_access(unsigned index)
{
    return index < chip.log_length ? &chip.log[index] : 0;
}

/* An index outside the log gives just "access N". A register the table lacks is shown by its hex
   address instead of a name. */
void chipmodel_text_add_access(chipmodel_text_t *t, unsigned index)
{
    const chipmodel_access_t *a = chipmodel_access(index);
    const char *name = a != 0 ? chipmodel_register_name(a->reg) : 0;
    chipmodel_text_add(t, "access ");
    chipmodel_text_add_number(t, index);
    if (a == 0) {
        return;
    }
    chipmodel_text_add(t, a->write ? " (write " : " (read ");
    if (name != 0) {
        chipmodel_text_add(t, name);
    } else {
        chipmodel_text_add_hex(t, a->reg);
    }
    /* A one-byte write shows its value, as in "write RF_CH = 0x01"; anything else shows only its
       byte count, which is 0 when the access is refused at its address byte. */
    if (a->write && a->count == 1u) {
        chipmodel_text_add(t, " = ");
        chipmodel_text_add_hex(t, a->data[0]);
    } else {
        chipmodel_text_add(t, ", ");
        chipmodel_text_add_number(t, a->count);
        chipmodel_text_add(t, a->count == 1u ? " byte" : " bytes");
    }
    chipmodel_text_add(t, ")");
}

/* Ends the run: "access 7 (write RX_LEN = 0x01): RX_LEN is read-only". */
__attribute__((noreturn)) static void refuse(const char *why)
{
    /* Once the address byte has come, the access is already logged, so its index is log_length -
       1. Before that, log_length is the number the coming access would get. */
    chipmodel_text_t t = {{0}, 0u};
    if (chip.addressed) {
        chipmodel_text_add_access(&t, chip.log_length - 1u);
    } else {
        chipmodel_text_add(&t, "access ");
        chipmodel_text_add_number(&t, chip.log_length);
    }
    chipmodel_text_add(&t, ": ");
    if (chip.reg != 0 && chip.addressed) {
        chipmodel_text_add(&t, chip.reg->name);
        chipmodel_text_add(&t, " ");
    }
    chipmodel_text_add(&t, why);
    chipmodel_fail(t.text);
}

/* Address registers are kept elsewhere and commands are run rather than stored, so neither can be
   read here. */
uint8_t chipmodel_value(uint8_t reg)
{
    return reg < sizeof chip.value ? chip.value[reg] : 0u;
}

uint8_t chipmodel_address_byte(uint8_t reg, unsigned i)
{
    /* For a register below 0x20 the unsigned subtraction wraps to a huge index, so the one upper
       bound rejects both sides. */
    unsigned index = (unsigned)reg - FIRST_ADDRESS_REG;
    return index < ADDRESS_REGS && i < 5u ? chip.address[index][i] : 0u;
}

unsigned chipmodel_tx_fifo_length(void)
{
    return chip.tx_length;
}

/* Counts the bytes still unread: 5 delivered and 2 read gives 3, while RX_LEN stays at 5. */
unsigned chipmodel_rx_fifo_length(void)
{
    return chip.rx_length - chip.rx_read;
}

int chipmodel_selected(void)
{
    return chip.selected;
}

int chipmodel_listening(void)
{
    return chip.listening;
}

unsigned chipmodel_sent_count(void)
{
    return chip.sent_count;
}

unsigned chipmodel_sent_length(void)
{
    return chip.sent_length;
}

const uint8_t *chipmodel_sent_payload(void)
{
    return chip.sent;
}

void chipmodel_answer_no_ack(int on)
{
    chip.no_ack = on;
}

/* Replaces whatever payload was waiting and cuts a longer one to the FIFO size. The send flags in
   STATUS survive: pipe 3 arriving on a STATUS of 0x01 gives 0x1B. */
void chipmodel_deliver(uint8_t pipe, const uint8_t *payload, uint8_t length)
{
    unsigned i;
    if (!chip.listening) {
        chipmodel_fail("a packet arrived, but the driver never started listening (COMMAND START_RX)");
    }
    for (i = 0u; i < length && i < CHIPMODEL_FIFO_SIZE; ++i) {
        chip.rx_fifo[i] = payload[i];
    }
    chip.rx_length = i;
    chip.rx_read = 0u;
    chip.value[REG_RX_LEN] = (uint8_t)i;
    chip.value[REG_STATUS] = (uint8_t)((chip.value[REG_STATUS] & 0x07u) | STATUS_RX_READY | ((pipe & 7u) << 3));
    chip.polls_without_change = 0u;
}

/* One command byte may carry several bits, and the order here decides the outcome: flushes come
   before the start, so FLUSH_TX with START_TX sends an empty payload, and STANDBY with START_RX
   ends up listening. */
static void run_command(uint8_t command)
{
    unsigned i;
    if (command & CMD_FLUSH_TX) {
        chip.tx_length = 0u;
    }
    if (command & CMD_FLUSH_RX) {
        chip.rx_length = 0u;
        chip.rx_read = 0u;
        chip.value[REG_RX_LEN] = 0u;
    }
    if (command & CMD_STANDBY) {
        chip.listening = 0;
    }
    if (command & CMD_START_RX) {
        chip.listening = 1;
    }
    if (command & CMD_START_TX) {
        if ((chip.value[REG_CONFIG] & 0x01u) == 0u) {
            refuse("START_TX while powered down (CONFIG PWR_UP is 0)");
        }
        /* The payload is copied out because the send empties the FIFO; the checks read the copy
           afterwards. The done flag comes later, from the STATUS reads in read_byte. */
        for (i = 0u; i < chip.tx_length; ++i) {
            chip.sent[i] = chip.tx_fifo[i];
        }
        chip.sent_length = chip.tx_length;
        ++chip.sent_count;
        chip.tx_length = 0u;
        chip.polls_until_sent = POLLS_UNTIL_SENT;
    }
}

static void write_byte(uint8_t byte, unsigned index)
{
    const uint8_t reg = chip.reg->address;
    if (chip.reg->size == 5u) {
        chip.address[reg - FIRST_ADDRESS_REG][index] = byte;
    } else if (reg == REG_TX_FIFO) {
        chip.tx_fifo[chip.tx_length++] = byte;
    } else if (reg == REG_STATUS) {
        /* Writing 1 clears a flag and writing 0 leaves it. With 0x0A, a payload waiting from pipe
           1, writing 0x02 leaves 0x08, and the next step drops the pipe too, giving 0. */
        chip.value[REG_STATUS] = (uint8_t)(chip.value[REG_STATUS] & ~(byte & 0x07u));
        if ((chip.value[REG_STATUS] & STATUS_RX_READY) == 0u) {
            chip.value[REG_STATUS] &= 0x07u; /* RX_PIPE belongs to the waiting payload */
        }
    } else if (reg == REG_COMMAND) {
        run_command(byte);
    } else {
        chip.value[reg] = byte;
    }
}

static uint8_t read_byte(unsigned index)
{
    const uint8_t reg = chip.reg->address;
    if (chip.reg->size == 5u) {
        return chip.address[reg - FIRST_ADDRESS_REG][index];
    }
    if (reg == REG_RX_FIFO) {
        if (chip.rx_read >= chip.rx_length) {
            refuse("read past the received payload");
        }
        return chip.rx_fifo[chip.rx_read++];
    }
    /* Only STATUS reads move a send forward. With a start value of 2, the first read leaves the
       flags alone and the second sets the result and already returns it. */
    if (reg == REG_STATUS && chip.polls_until_sent > 0u && --chip.polls_until_sent == 0u) {
        /* A missing acknowledgement matters only if one was requested: ENH_CTRL 0x01 can end in
           MAX_RETRY, while 0x05 or 0x00 ends in TX_DONE even with no_ack set. */
        const uint8_t enhance_with_ack =
            (chip.value[REG_ENH_CTRL] & (ENH_EN | ENH_TX_NOACK)) == ENH_EN;
        chip.value[REG_STATUS] |= chip.no_ack && enhance_with_ack ? STATUS_MAX_RETRY : STATUS_TX_DONE;
    }
    /* The 1001st STATUS read in a row is refused. Accessing another register or delivering a
       packet restarts the count. */
    if (reg == REG_STATUS && ++chip.polls_without_change > POLL_LIMIT) {
        refuse("polled more than 1000 times without a change");
    }
    return chip.value[reg];
}

static void begin_access(uint8_t address_byte)
{
    /* The fallback to slot 0 only keeps the pointer inside the array; a full log is reported
       before the entry is filled in. */
    chipmodel_access_t *entry = &chip.log[chip.log_length < CHIPMODEL_LOG_SIZE ? chip.log_length : 0u];
    const uint8_t reg = (uint8_t)(address_byte & 0x7Fu);
    if (chip.log_length >= CHIPMODEL_LOG_SIZE) {
        chipmodel_fail("the access log is full: more accesses than a check expects");
    }
    /* The entry is logged before the register is checked, so that a refusal can name the access it
       is about. */
    entry->reg = reg;
    entry->write = (address_byte & SPI_WRITE) != 0u;
    entry->count = 0u;
    ++chip.log_length;
    ++chip.total_accesses;
    chip.addressed = 1;
    chip.reg = find_register(reg);
    if (chip.reg == 0) {
        refuse("addresses no register of the chip");
    }
    if (entry->write && chip.reg->kind == READ_ONLY) {
        refuse("is read-only");
    }
    if (!entry->write && chip.reg->kind == WRITE_ONLY) {
        refuse("is write-only");
    }
    if (chip.reg->address != REG_STATUS) {
        chip.polls_without_change = 0u;
    }
}

/* Any nonzero value selects. Each change of the select line ends the access, so the next byte
   transferred is taken as an address; releasing an unselected chip is accepted. */
void zr540_port_select(uint8_t selected)
{
    if (selected && chip.selected) {
        /* Drops the unfinished access, so that the message names the new one by number alone and
           not the old register. */
        chip.addressed = 0;
        refuse("chip select asserted while already selected: the access before was never released");
    }
    chip.selected = selected != 0u;
    chip.addressed = 0;
    chip.reg = 0;
}

/* The first byte after a select opens the access and each later one is data for the same register.
   The STATUS returned with the address byte is no poll: it neither advances a send nor counts
   towards the limit. */
uint8_t zr540_port_transfer(uint8_t out)
{
    chipmodel_access_t *entry;
    /* What the driver gets back for each data byte of a write. */
    uint8_t in = 0xFFu;
    if (!chip.selected) {
        refuse("a transfer without chip select");
    }
    if (!chip.addressed) {
        begin_access(out);
        return chip.value[REG_STATUS]; /* the chip answers the address byte with STATUS */
    }
    entry = &chip.log[chip.log_length - 1u];
    /* Checked before the byte takes effect, so the surplus byte reaches neither register nor log.
       A second byte to RF_CH is refused while the message still shows the first one's value. */
    if (entry->count >= chip.reg->size) {
        chipmodel_text_t why = {{0}, 0u};
        chipmodel_text_add(&why, "takes ");
        chipmodel_text_add_number(&why, chip.reg->size);
        chipmodel_text_add(&why, chip.reg->size == 1u ? " byte" : " bytes");
        chipmodel_text_add(&why, "; the burst goes on past them");
        refuse(why.text);
    }
    if (entry->write) {
        write_byte(out, entry->count);
    } else {
        in = read_byte(entry->count);
    }
    /* Only the first bytes of a long burst are kept, but count goes on, so the log still has the
       true length. */
    if (entry->count < CHIPMODEL_LOGGED_BYTES) {
        entry->data[entry->count] = entry->write ? out : in;
    }
    ++entry->count;
    return in;
}

/* Bit 39 of an address register is the top bit of its first byte on SPI: 4 - 39 / 8 is index 0,
   and 0xCC there becomes 0x4C. Bit 0 falls in index 4. */
void chipmodel_flip_bit(uint8_t reg, unsigned bit)
{
    if (reg >= FIRST_ADDRESS_REG && reg < FIRST_ADDRESS_REG + ADDRESS_REGS) {
        chip.address[reg - FIRST_ADDRESS_REG][4u - bit / 8u] ^= (uint8_t)(1u << (bit % 8u));
    } else {
        chip.value[reg & 0x3Fu] ^= (uint8_t)(1u << (bit % 8u));
    }
}

/* Returns at once, as the model measures a send in STATUS reads and not in time. */
void zr540_port_delay_us(uint32_t us)
{
    (void)us;
}
