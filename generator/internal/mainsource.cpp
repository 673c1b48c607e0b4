/*
 * Composes the text of a main.c for the ZR540 from a RadioSettings. writeMainSource writes a
 * heading comment with role, mode and channel, then the includes, the dump switch and the payload
 * buffer, and ends with one of three fixed C programs picked by role and, for a transmitter, by
 * work mode. Lengths stay as ZR540_CFG_ macros in that text, so they are resolved when the
 * generated program is compiled, not here.
 */
#include "generator/internal/mainsource.h"

#include "config/optiontables.h"

#include <fmt/format.h>

namespace zr::generator {

namespace {

// The program texts are appended as they stand and do not pass through fmt::format, so their C
// braces stay single; formatting them would require every brace to be doubled.
constexpr std::string_view kTransmitNormal = R"(
static volatile uint32_t packets_sent;

int main(void)
{
    uint32_t counter = 0u;
    zr540_init();
#if ZR540_DEMO_DUMP
    zr540_dump(zr540_port_putc);
#endif
    for (;;) {
        fill_payload(payload, ZR540_CFG_TX_LEN, counter);
        (void)zr540_send(payload, ZR540_CFG_TX_LEN);
        ++packets_sent;
        ++counter;
        zr540_port_delay_us(100000u);
    }
}
)";

// The counter advances after a lost packet too, so the next payload starts with a new first byte
// either way.
constexpr std::string_view kTransmitEnhance = R"(
static volatile uint32_t packets_acked;
static volatile uint32_t packets_lost;

int main(void)
{
    uint32_t counter = 0u;
    zr540_init();
#if ZR540_DEMO_DUMP
    zr540_dump(zr540_port_putc);
#endif
    for (;;) {
        fill_payload(payload, ZR540_CFG_TX_LEN, counter);
        /* The chip retransmits on its own, up to ZR540_CFG_AUTO_MAX_CNT times. */
        if (zr540_send(payload, ZR540_CFG_TX_LEN) == ZR540_OK) {
            ++packets_acked;
        } else {
            ++packets_lost;
        }
        ++counter;
        zr540_port_delay_us(100000u);
    }
}
)";

// A length of 0 still counts as a packet; a negative result leaves both statistics untouched and
// the loop polls again.
constexpr std::string_view kReceive = R"(
static volatile uint32_t packets_received;
static volatile int last_length;

int main(void)
{
    int length;
    zr540_init();
#if ZR540_DEMO_DUMP
    zr540_dump(zr540_port_putc);
#endif
    zr540_start_receive();
    for (;;) {
        length = zr540_receive(payload, (uint8_t)sizeof payload);
        if (length >= 0) {
            ++packets_received;
            last_length = length;
            /* Handle payload[0] .. payload[length - 1] here. */
        }
    }
}
)";

// The cast wraps at 256: counter 254 with len 4 gives the bytes 254, 255, 0, 1.
constexpr std::string_view kFill = R"(
/* A payload whose first byte counts packets, so that lost ones show at the receiver. */
static void fill_payload(uint8_t *buffer, uint8_t len, uint32_t counter)
{
    uint8_t i;
    for (i = 0u; i < len; ++i) {
        buffer[i] = (uint8_t)(counter + i);
    }
}
)";

} // namespace

std::string writeMainSource(const RadioSettings& s)
{
    const std::string role = s.isTransmitter() ? "transmitter" : "receiver";
    const std::string mode = config::labelOf(config::workModeOptions, s.workMode);
    std::string text = fmt::format(
        "/*\n"
        " * main.c - ZR540 {} in {} mode, {} MHz.\n",
        role, mode, s.channel);
    // This note has to be added before the closing mark below, since the heading is still an open
    // C comment here.
    if (!s.isTransmitter() && s.isEnhance())
        text += " * The chip acknowledges each packet by itself, ZR540_CFG_TRX_DELAY_US after it arrives.\n";
    text += " */\n"
            "#include <stdint.h>\n"
            "\n"
            "#include \"easy_reg.h\"\n"
            "#include \"zr540.h\"\n"
            "\n"
            "/* 1: print the registers once after zr540_init() through zr540_port_putc, for\n"
            " * `zr540 check --dump`; 0: no dump. */\n"
            "#ifndef ZR540_DEMO_DUMP\n"
            "#define ZR540_DEMO_DUMP 1\n"
            "#endif\n"
            "\n"
            "static uint8_t payload[ZR540_CFG_FIFO_SIZE];\n";
    // fill_payload goes in ahead of main because main calls it without a prototype. The receiver
    // gets no copy, which would be an unused static function there.
    if (s.isTransmitter()) {
        text += kFill;
        text += s.isEnhance() ? kTransmitEnhance : kTransmitNormal;
    } else {
        text += kReceive;
    }
    return text;
}

} // namespace zr::generator
