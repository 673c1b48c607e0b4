/*
 * easy_reg.h - ZR540 register settings
 *
 * Written by zr540-gen-service; the same configuration always gives the same file.
 * Register map: docs/register-map.md of the code-generation tool.
 *
 * Configuration
 *   Role                TX (transmitter)
 *   Chip mode           VX1
 *   Work mode           normal
 *   Data rate           1M
 *   Channel             2410 MHz
 *   Output power        3 dBm
 *   CRC                 2bytes, skips the address: no
 *   Whitening           enable, seed 0x7F, skips the address: no
 *   Endian              big
 *   Payload length      TX 32 bytes, RX 32 bytes
 *   Dynamic length      disable
 *   TX without ack      enable
 *   Ack timeout         0 us
 *   Turnaround delay    0 us
 *   Retransmission      up to 3 times, 250 us apart
 *   Manual PID          disable
 *   RX length limit     disable
 *   TX address          CC CC CC CC CC, width 5 bytes
 *   RX address width    5 bytes
 *   Multi-pipe          disable
 *   RX pipe 0           CC CC CC CC CC, listening
 *   RX pipe 1           CC CC CC CC CC, off
 *   RX pipe 2           CC CC CC CC CC, off
 *   RX pipe 3           CC CC CC CC CC, off
 *   RX pipe 4           CC CC CC CC CC, off
 *   RX pipe 5           CC CC CC CC CC, off
 *   SPI clock           1MHz
 *   Header bytes        2: 0x00 0x00
 *   Coding              S0
 *   Length filter       off
 *   White list          offset 0, match mode 0, length 1
 *   Mode codes          RX_MODE 2, TX_MODE 0
 */
#ifndef EASY_REG_H
#define EASY_REG_H

#include <stdint.h>

/* An SPI access starts with the register address, with this bit set for a write. */
#define ZR540_SPI_WRITE              0x80u      /* write flag of the address byte */

/* Register addresses */
#define ZR540_REG_CONFIG             0x00u      /* power, role and chip mode; written last */
#define ZR540_REG_RF_CH              0x01u      /* RF channel, 2400 MHz + CH */
#define ZR540_REG_RF_SETUP           0x02u      /* data rate, output power, coding */
#define ZR540_REG_PKT_CTRL           0x03u      /* CRC length, whitening, address skips, endian */
#define ZR540_REG_WHITE_INIT         0x04u      /* whitening generator seed */
#define ZR540_REG_ENH_CTRL           0x05u      /* enhance mode and its options */
#define ZR540_REG_ADDR_WIDTH         0x06u      /* transmit and receive address widths */
#define ZR540_REG_TRX_MODE           0x07u      /* receive and transmit mode codes */
#define ZR540_REG_EN_RXADDR          0x08u      /* receive pipes that listen */
#define ZR540_REG_RETR_CTRL          0x09u      /* automatic retransmission count */
#define ZR540_REG_AUTO_DELAY         0x0Au      /* delay between retransmissions, 250 us steps */
#define ZR540_REG_TX_PL_LEN          0x0Bu      /* transmit payload length */
#define ZR540_REG_RX_PL_LEN          0x0Cu      /* receive payload length */
#define ZR540_REG_LEN_FILTER         0x0Du      /* received length filter */
#define ZR540_REG_RX_TIMEOUT_L       0x0Eu      /* acknowledgement timeout in us, low byte */
#define ZR540_REG_RX_TIMEOUT_H       0x0Fu      /* acknowledgement timeout in us, high byte */
#define ZR540_REG_TRX_DELAY_L        0x10u      /* turnaround delay in us, low byte */
#define ZR540_REG_TRX_DELAY_H        0x11u      /* turnaround delay in us, high byte */
#define ZR540_REG_HDR_CTRL           0x12u      /* number of header bytes */
#define ZR540_REG_HDR0               0x13u      /* header byte 0 */
#define ZR540_REG_HDR1               0x14u      /* header byte 1 */
#define ZR540_REG_WL_OFFSET          0x15u      /* white-list offset */
#define ZR540_REG_WL_CTRL            0x16u      /* white-list match mode and length */
#define ZR540_REG_TX_ADDR            0x20u      /* transmit address, Addr[39:32] first */
#define ZR540_REG_RX_ADDR_P0         0x21u      /* pipe 0 receive address */
#define ZR540_REG_RX_ADDR_P1         0x22u      /* pipe 1 receive address */
#define ZR540_REG_RX_ADDR_P2         0x23u      /* pipe 2 receive address */
#define ZR540_REG_RX_ADDR_P3         0x24u      /* pipe 3 receive address */
#define ZR540_REG_RX_ADDR_P4         0x25u      /* pipe 4 receive address */
#define ZR540_REG_RX_ADDR_P5         0x26u      /* pipe 5 receive address */
#define ZR540_REG_STATUS             0x30u      /* TX_DONE, RX_READY, MAX_RETRY, RX_PIPE; write 1 to clear */
#define ZR540_REG_COMMAND            0x31u      /* START_TX, START_RX, FLUSH_TX, FLUSH_RX, STANDBY */
#define ZR540_REG_RX_LEN             0x32u      /* length of the received payload */
#define ZR540_REG_TX_FIFO            0x38u      /* transmit payload, burst write */
#define ZR540_REG_RX_FIFO            0x39u      /* received payload, burst read */

/* STATUS and COMMAND bits */
#define ZR540_STATUS_TX_DONE         0x01u      /* payload sent (and acknowledged in enhance mode) */
#define ZR540_STATUS_RX_READY        0x02u      /* a payload waits in RX_FIFO */
#define ZR540_STATUS_MAX_RETRY       0x04u      /* no acknowledgement after the last retransmission */
#define ZR540_STATUS_CLEAR_ALL       0x07u      /* write to STATUS to clear every flag */
#define ZR540_CMD_START_TX           0x01u      /* send the payload in TX_FIFO */
#define ZR540_CMD_START_RX           0x02u      /* listen on the enabled pipes */
#define ZR540_CMD_FLUSH_TX           0x04u      /* empty TX_FIFO */
#define ZR540_CMD_FLUSH_RX           0x08u      /* empty RX_FIFO */
#define ZR540_CMD_STANDBY            0x10u      /* stop sending or listening */

/* Register values of this configuration */
#define ZR540_VAL_RF_CH              0x0Au      /* CH=10: 2410 MHz */
#define ZR540_VAL_RF_SETUP           0x0Cu      /* DR=0 PWR=3 CODING=0 */
#define ZR540_VAL_PKT_CTRL           0x2Au      /* CRC_LEN=2 CRC_SKIP_ADDR=0 EN_WHITE=1 SCR_SKIP_ADDR=0 ENDIAN=1 */
#define ZR540_VAL_WHITE_INIT         0x7Fu      /* seed 0x7F */
#define ZR540_VAL_ENH_CTRL           0x04u      /* EN_ENH=0 EN_DPL=0 EN_TX_NOACK=1 EN_MANU_PID=0 EN_RXPL_LIMIT=0 */
#define ZR540_VAL_ADDR_WIDTH         0x55u      /* TX_AW=5 RX_AW=5 bytes */
#define ZR540_VAL_TRX_MODE           0x02u      /* RX_MODE=2 TX_MODE=0 */
#define ZR540_VAL_EN_RXADDR          0x01u      /* pipes 0x01 */
#define ZR540_VAL_RETR_CTRL          0x03u      /* ARC=3 retransmissions */
#define ZR540_VAL_AUTO_DELAY         0x01u      /* ARD=1: 250 us */
#define ZR540_VAL_TX_PL_LEN          0x20u      /* 32 bytes */
#define ZR540_VAL_RX_PL_LEN          0x20u      /* 32 bytes */
#define ZR540_VAL_LEN_FILTER         0x00u      /* MODE=0 */
#define ZR540_VAL_RX_TIMEOUT_L       0x00u      /* 0 us */
#define ZR540_VAL_RX_TIMEOUT_H       0x00u      /* 0 us */
#define ZR540_VAL_TRX_DELAY_L        0x00u      /* 0 us */
#define ZR540_VAL_TRX_DELAY_H        0x00u      /* 0 us */
#define ZR540_VAL_HDR_CTRL           0x02u      /* 2 header bytes */
#define ZR540_VAL_HDR0               0x00u      /* 0x00 */
#define ZR540_VAL_HDR1               0x00u      /* 0x00 */
#define ZR540_VAL_WL_OFFSET          0x00u      /* offset 0 */
#define ZR540_VAL_WL_CTRL            0x10u      /* MATCH=0 LEN=1 */
#define ZR540_VAL_CONFIG             0x05u      /* PWR_UP=1 PRIM_RX=0 CHIP_MODE=1 */

/* The configuration as the driver and main.c use it */
#define ZR540_CFG_ROLE_TX            1          /* 1 transmitter, 0 receiver */
#define ZR540_CFG_ENHANCE            0          /* 1 enhance mode, 0 normal mode */
#define ZR540_CFG_DPL                0          /* payload length carried in each packet */
#define ZR540_CFG_TX_NOACK           1          /* transmit without asking for an ack */
#define ZR540_CFG_TX_LEN             32u        /* transmit payload length, bytes */
#define ZR540_CFG_RX_LEN             32u        /* receive payload length, bytes */
#define ZR540_CFG_FIFO_SIZE          128u       /* largest payload the FIFOs hold, bytes */
#define ZR540_CFG_SPI_CLOCK_HZ       1000000UL  /* SPI clock to set up in the port */
#define ZR540_CFG_RX_TIMEOUT_US      0u         /* acknowledgement timeout */
#define ZR540_CFG_TRX_DELAY_US       0u         /* turnaround delay */
#define ZR540_CFG_AUTO_DELAY_US      250u       /* delay between retransmissions */
#define ZR540_CFG_AUTO_MAX_CNT       3u         /* retransmissions at most */

/* Addresses, Addr[39:32] first, the order the chip takes them in; it compares the
 * lowest address-width bytes. */
static const uint8_t zr540_tx_addr[5] = {0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
static const uint8_t zr540_rx_addr[6][5] = {
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
};

/* Initialisation: (register, value) pairs in write order, after the addresses.
 * CONFIG comes last: its PWR_UP bit starts the radio with everything in place. */
typedef struct {
    uint8_t reg;
    uint8_t value;
} zr540_reg_value_t;

#define ZR540_INIT_COUNT             23u        /* entries of zr540_init_table */
static const zr540_reg_value_t zr540_init_table[ZR540_INIT_COUNT] = {
    {ZR540_REG_RF_CH, ZR540_VAL_RF_CH},
    {ZR540_REG_RF_SETUP, ZR540_VAL_RF_SETUP},
    {ZR540_REG_PKT_CTRL, ZR540_VAL_PKT_CTRL},
    {ZR540_REG_WHITE_INIT, ZR540_VAL_WHITE_INIT},
    {ZR540_REG_ENH_CTRL, ZR540_VAL_ENH_CTRL},
    {ZR540_REG_ADDR_WIDTH, ZR540_VAL_ADDR_WIDTH},
    {ZR540_REG_TRX_MODE, ZR540_VAL_TRX_MODE},
    {ZR540_REG_EN_RXADDR, ZR540_VAL_EN_RXADDR},
    {ZR540_REG_RETR_CTRL, ZR540_VAL_RETR_CTRL},
    {ZR540_REG_AUTO_DELAY, ZR540_VAL_AUTO_DELAY},
    {ZR540_REG_TX_PL_LEN, ZR540_VAL_TX_PL_LEN},
    {ZR540_REG_RX_PL_LEN, ZR540_VAL_RX_PL_LEN},
    {ZR540_REG_LEN_FILTER, ZR540_VAL_LEN_FILTER},
    {ZR540_REG_RX_TIMEOUT_L, ZR540_VAL_RX_TIMEOUT_L},
    {ZR540_REG_RX_TIMEOUT_H, ZR540_VAL_RX_TIMEOUT_H},
    {ZR540_REG_TRX_DELAY_L, ZR540_VAL_TRX_DELAY_L},
    {ZR540_REG_TRX_DELAY_H, ZR540_VAL_TRX_DELAY_H},
    {ZR540_REG_HDR_CTRL, ZR540_VAL_HDR_CTRL},
    {ZR540_REG_HDR0, ZR540_VAL_HDR0},
    {ZR540_REG_HDR1, ZR540_VAL_HDR1},
    {ZR540_REG_WL_OFFSET, ZR540_VAL_WL_OFFSET},
    {ZR540_REG_WL_CTRL, ZR540_VAL_WL_CTRL},
    {ZR540_REG_CONFIG, ZR540_VAL_CONFIG},
};

#endif /* EASY_REG_H */
