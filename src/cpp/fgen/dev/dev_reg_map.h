// The address of every FPGA register that the device layer knows. Each board has an address space of its own;
// the modules give the bit layouts.
#pragma once

#include "fgen/dev/per_channel.h"

// clang-format off

/// System control: what both kinds of board have.
struct TSysRegAddrTableStru {
    // A sub-card and the main board use these same six addresses, so the card number passed with
    // an access decides whose register is meant.
    u32 fpga_version0  = 0x04000000;
    u32 fpga_version1  = 0x04000004;
    u32 fpga_card_id   = 0x04000008;
    u32 hw_version     = 0x0400000C;
    u32 fpga_status    = 0x04000010;
    u32 fpga_vint_temp = 0x04000014;
};

// The main board's registers, on top of the inherited ones. The same numbers mean something else
// on a sub-card: 0x04000104 is power_ctrl here and device_id there, 0x04000114 is ppu_ready_mask
// here and ddr_wave_down there. Use an address from this table only with DEV_CARDX.
struct TMbuSysRegAddrTableStru : TSysRegAddrTableStru {
    u32 pll_cfg            = 0x04000100;
    u32 power_ctrl         = 0x04000104;
    u32 device_id          = 0x0400010C;
    u32 ppu_ready_mask     = 0x04000114;
    u32 updata_register    = 0x04000118;
    u32 ad_ctrl_cfg        = 0x0400011C;
    u32 ad5312_en_cfg      = 0x04000128;
    u32 ad5312_data_cfg    = 0x0400012C;
    u32 ostrel_addr_cfg    = 0x04000130;
    u32 ostrel_rw_cfg      = 0x04000134;
    u32 ostrel_rdata_cfg   = 0x04000138;
    u32 ostrel_rvld_cfg    = 0x0400013C;
    u32 ostrel_wdata_cfg   = 0x04000140;
    u32 ostrel_wvld_cfg    = 0x04000144;
    u32 ostrel_wready_cfg  = 0x04000148;
    // BoardRoute::cardSelect is the value of this register during a download. A compact packet
    // repeats the low eight bits of that value in its header.
    u32 card_sel_cfg       = 0x0400014C;
    u32 pll_unlock_cnt_cfg = 0x04000150;
};
inline constexpr TMbuSysRegAddrTableStru m_stMbuSysRegAddrTable{};

// The sub-cards' registers, on top of the inherited ones. device_id cannot move to the common
// base, because its address differs between the two kinds of board: 0x04000104 here, 0x0400010C on
// the main board.
struct TSubSysRegAddrTableStru : TSysRegAddrTableStru {
    u32 spi_tran_status = 0x04000100;
    u32 device_id       = 0x04000104;
    u32 update          = 0x04000108;
    u32 soft_cfg        = 0x04000110;
    // Raised for as long as one of the 2DDR downloads lasts.
    u32 ddr_wave_down   = 0x04000114;
    u32 power_flag      = 0x04000124;
    // Two halves of one value with the low half first, which is also the order in which
    // readRegisterPair() takes its addresses.
    u32 fpga_dna_l      = 0x04000130;
    u32 fpga_dna_h      = 0x04000134;
    u32 pll_unlock_cnt  = 0x04000138;
    u32 pll_unlock_rst  = 0x0400013C;
    u32 lmk_tx          = 0x10000000; ///< SPI port of the clock chip
    u32 lmk_tx_start    = 0x1000000C;
};
inline constexpr TSubSysRegAddrTableStru m_stSubSysRegAddrTable{};

/// The main board's sync and trigger unit.
struct TSocuRegAddrTableStru {
    u32 soft_reset        = 0x04005000;
    u32 manu_trig         = 0x0400500C;
    u32 mode_sel          = 0x04005010;
    u32 avg_time          = 0x04005014;
    u32 avg_time_vld      = 0x04005018;
    u32 avg_iter_cnt      = 0x0400501C;
    u32 carry_cali        = 0x04005020;
    u32 cal_tap_l         = 0x04005024;
    u32 cal_tap_m         = 0x04005028;
    u32 cal_tap_h         = 0x0400502C;
    u32 carry_cali_failed = 0x04005038;
    u32 trig_dly_time     = 0x04005040;
    u32 timer_start       = 0x04005044;
    u32 multi_ch_sync     = 0x04005048;
    u32 ext_trig_mode     = 0x0400504C;
    u32 aux_out           = 0x04005060;
    u32 aux_trig_period   = 0x04005064;
    u32 ext_trig_level    = 0x04005068;
};
inline constexpr TSocuRegAddrTableStru gu32SocuRegAddrTable{};

/// One end of a serial link between the main board and a sub-card.
struct LinkRegisters {
    // The only member to be given; the others are computed from it. Members are initialised in the
    // order of their declaration, so it has to stay first. A base of 0x04007800 puts delay_count
    // at 0x04007804 and crc_clear at 0x04007858.
    u32 base;
    u32 control     = base + 0x00;
    u32 delay_count = base + 0x04; ///< receive delay tap, 0 to 31
    u32 lane_select = base + 0x08;
    u32 cal_done    = base + 0x0C;
    u32 cal_start   = base + 0x10;
    u32 bit_errors  = base + 0x18; ///< a bit for each lane, at the current tap
    u32 crc_error   = base + 0x20;
    u32 ready       = base + 0x24;
    u32 lane_data   = base + 0x28;
    u32 status      = base + 0x30;
    u32 crc_clear   = base + 0x58;
};
// The sub-card's end of its two links. Each card has an address space of its own, so the same two
// bases serve all four cards.
inline constexpr u32 CARD_DATA_LINK    = 0x14000000;
inline constexpr u32 CARD_COMMAND_LINK = 0x18000000;
// The main board's end needs a block of 0x400 bytes for each card: DEV_CARD3 has its data link at
// 0x04007800. The argument must be a sub-card and is not checked here; DEV_CARDX would give
// 0x04008000, which is the command link of DEV_CARD1.
constexpr u32 mainDataLink(int card)    { return 0x04007000 + 0x400 * static_cast<u32>(card); }
constexpr u32 mainCommandLink(int card) { return 0x04008000 + 0x400 * static_cast<u32>(card); }

/// A channel's waveform-generation unit.
struct TWguRegAddrTableStru {
    u32 base;
    u32 wgu_work_mode        = base + 0x00;
    u32 wgu_set_outp         = base + 0x04;
    u32 ext_trig_pol         = base + 0x08;
    u32 trig_exec_cnt        = base + 0x0C;
    u32 trig_mode            = base + 0x10;
    u32 inte_trig_timer_l    = base + 0x24;
    u32 inte_trig_timer_h    = base + 0x28;
    u32 inte_trig_en         = base + 0x2C;
    u32 ch_output_delay      = base + 0x30;
    u32 ch_output_init_delay = base + 0x38;
    u32 wgu_trig_delay_l     = base + 0x40;
    u32 wgu_trig_delay_h     = base + 0x44;
    u32 wgu_trig_sync        = base + 0x48;
    u32 wgu_trig_manu        = base + 0x4C;
};
// Only the bases are given. The second channel lies 0x04000000 above the first, as it does in the
// DDS, filter, sequencer and sample memory addresses, so trig_mode is 0x20000010 for DEV_CH1 and
// 0x24000010 for DEV_CH2.
inline constexpr PerChannel<TWguRegAddrTableStru> gu32WguRegAddrTable{{0x20000000}, {0x24000000}};

/// A channel's DDS.
struct TAfgRegAddrTableStru {
    // Has to stay the first member, because the initialisers below read it. The registers fill the
    // words from 0x00 to 0xA8 without a gap.
    u32 base;
    u32 delay_cnt      = base + 0x00;
    // Most frequencies take two neighbouring registers, suffixed _1 and _2, and so need two
    // writes; mark_freq has a single one.
    u32 start_freq_1   = base + 0x04;
    u32 start_freq_2   = base + 0x08;
    u32 run_freq_1     = base + 0x0C;
    u32 run_freq_2     = base + 0x10;
    u32 stop_freq_1    = base + 0x14;
    u32 stop_freq_2    = base + 0x18;
    u32 return_freq_1  = base + 0x1C;
    u32 return_freq_2  = base + 0x20;
    u32 mark_freq      = base + 0x24;
    u32 init_freq_1    = base + 0x28;
    u32 init_freq_2    = base + 0x2C;
    u32 hop_freq_1     = base + 0x30;
    u32 hop_freq_2     = base + 0x34;
    u32 init_phase     = base + 0x38;
    u32 hop_phase      = base + 0x3C;
    u32 init_ampl      = base + 0x40;
    u32 hop_ampl       = base + 0x44;
    u32 modu_ampl_comp = base + 0x48;
    u32 modu_ampl_dev  = base + 0x4C;
    u32 modu_dev_1     = base + 0x50;
    u32 modu_dev_2     = base + 0x54;
    u32 sum_ratio      = base + 0x58;
    u32 n_cycle_num    = base + 0x5C;
    u32 idle_dat       = base + 0x60;
    u32 trig_ctrl      = base + 0x64;
    u32 mark_sign      = base + 0x68;
    u32 dds_mode       = base + 0x6C;
    u32 modu_ctrl      = base + 0x70;
    u32 point_lose     = base + 0x74;
    u32 pulse_en       = base + 0x78;
    u32 squa_en        = base + 0x7C;
    u32 pulse_freq_1   = base + 0x80;
    u32 pulse_freq_2   = base + 0x84;
    u32 cut_bit        = base + 0x88;
    u32 fall_slop      = base + 0x8C;
    u32 rise_slop      = base + 0x90;
    u32 fall_th        = base + 0x94;
    u32 high_th        = base + 0x98;
    u32 rise_th        = base + 0x9C;
    u32 sync_div_num   = base + 0xA0;
    u32 squa_coef      = base + 0xA4;
    u32 squa_shift     = base + 0xA8;
};
// These registers lie between two sample memories of the same channel: afg_modu_wave starts 0x8000
// bytes below them and afg_comp_wave 0x8000 bytes above.
inline constexpr PerChannel<TAfgRegAddrTableStru> gu32AfgRegAddrTable{{0x21818000}, {0x25818000}};

/// A channel's path for arbitrary waveforms: sample-rate filter unit, sequencer, and the card's DDR controller.
struct TAwgRegAddrTableStru {
    // Two bases, both given by the table below and both declared before the members that are
    // computed from them. For DEV_CH2 work_mode becomes 0x24800000 and sequence_ctrl 0x25000008.
    u32 sfu;
    u32 sequencer;

    u32 work_mode                   = sfu + 0x00;
    u32 sample_rate_div             = sfu + 0x08;
    u32 vsr_freq_word_lsb           = sfu + 0x10;
    u32 vsr_freq_word_msb           = sfu + 0x14;
    u32 duc_filter_en               = sfu + 0x18;
    u32 vsr_state1                  = sfu + 0x1C;
    u32 vsr_state1_freq_lsb         = sfu + 0x20;
    u32 vsr_state1_freq_msb         = sfu + 0x24;
    u32 duc_freq_lsb                = sfu + 0x2C;
    u32 duc_freq_msb                = sfu + 0x30;
    u32 vsr_frac_freq_lsb           = sfu + 0x34;
    u32 vsr_frac_freq_msb           = sfu + 0x38;
    u32 coarse_phase                = sfu + 0x3C;
    u32 digital_gain                = sfu + 0x40;
    u32 delay_test_en               = sfu + 0x44;
    u32 read_delay_test_done        = sfu + 0x48;
    u32 vsr_off_dds_frac_gate       = sfu + 0x4C;
    u32 vsr_off_dds_ratio           = sfu + 0x50;
    u32 vsr_off_dds_ratio_shift_bit = sfu + 0x54;
    u32 marker_delay_lsb            = sfu + 0x58;
    u32 marker_delay_msb            = sfu + 0x5C;
    u32 read_delay                  = sfu + 0x60;
    u32 read_status                 = sfu + 0x64;

    u32 sequence_state          = sequencer + 0x04;
    u32 sequence_ctrl           = sequencer + 0x08;
    u32 sequence_output_options = sequencer + 0x0C;
    u32 awg_execute_delay       = sequencer + 0x10;
    u32 awg_jump_delay          = sequencer + 0x14;
    u32 awg_curr_entry          = sequencer + 0x18;
    u32 awg_force_jump          = sequencer + 0x1C;
    u32 prbs_model_control      = sequencer + 0x20;
    u32 prbs_edgetime           = sequencer + 0x24;

    // From here on the addresses are fixed and do not depend on a base: the card has one DDR
    // controller, so the entries of both channels name the same registers.
    u32 ddr_po_coarse_tap      = 0x0C000000;
    u32 ddr_po_stg3_taps_l     = 0x0C000004;
    u32 ddr_po_stg3_taps_h     = 0x0C000008;
    u32 ddr_po_stg2_taps_l     = 0x0C00000C;
    u32 ddr_po_stg2_taps_h     = 0x0C000010;
    u32 ddr_pi_stg2_taps_l     = 0x0C000014;
    u32 ddr_pi_stg2_taps_h     = 0x0C000018;
    u32 ddr_idelay_taps_l      = 0x0C00001C;
    u32 ddr_idelay_taps_h      = 0x0C000020;
    u32 ddr3_temp              = 0x0C000024;
    u32 ddr_cal_device_temp    = 0x0C000028;
    u32 calib_tap_set          = 0x0C00002C;
    // The tap values of TDevDDRCalStru come from this register and those below, not from the ones
    // above that resemble its field names: pi_stg2_taps, for example, is read from
    // prbs_final_dqs_tap. The 64-bit values take an _l and an _h register, while this 32-bit one
    // needs a single word.
    u32 wrlvl_coarse_tap_cnt   = 0x0C000030;
    u32 prbs_first_edge_taps_l = 0x0C000034;
    u32 prbs_first_edge_taps_h = 0x0C000038;
    u32 cpt_tap_cnt_l          = 0x0C00003C;
    u32 cpt_tap_cnt_h          = 0x0C000040;
    u32 prbs_final_dqs_tap_l   = 0x0C000044;
    u32 prbs_final_dqs_tap_h   = 0x0C000048;
    u32 dq_idelay_tap_l        = 0x0C00004C;
    u32 dq_idelay_tap_h        = 0x0C000050;
};
inline constexpr PerChannel<TAwgRegAddrTableStru> gu32AwgRegAddrTable{{0x20800000, 0x21000000},
                                                                      {0x24800000, 0x25000000}};

/// A card's peripheral block and JESD link. Most registers serve both channels.
struct TPeripheralRegAddrTableStru {
    // A channel number, not an address. It has to come first, because ofChannel() reads it in the
    // initialisers below.
    int chan;
    // A register without ofChannel() is one register under two table entries. A ShadowRegister
    // built from the table keeps a copy for each channel, so with such a register a write for one
    // channel would put back stale bits of the other. It needs the constructor that takes a plain
    // address, and use without a channel number.
    u32 hw_version         = 0x04800000;
    u32 fpga_version       = 0x04800004;
    u32 xadc_data          = 0x04800008;
    u32 dac38j82_addr      = 0x04800100;
    u32 dac38j82_data      = 0x04800104;
    u32 lmk04826_req       = 0x04800200;
    u32 ctrldac            = 0x04800300;
    u32 hc595_ctrl         = 0x04800400;
    u32 output_ctrl        = 0x04800500;
    u32 output_prot        = 0x04800504;
    u32 op_close_outsw     = 0x04800508;
    u32 outp_smb_ctrl      = 0x0480050C;
    u32 ot_pwm             = ofChannel(chan, 0x04800520, 0x04800524);
    u32 board_state        = 0x04800528;
    // A channel's address and data registers are neighbours, and the second channel's pair follows
    // 8 bytes later. The pa_ registers repeat the pattern from 0x04800610.
    u32 kavel_addr         = ofChannel(chan, 0x04800600, 0x04800608);
    u32 kavel_data         = ofChannel(chan, 0x04800604, 0x0480060C);
    u32 pa_addr            = ofChannel(chan, 0x04800610, 0x04800618);
    u32 pa_data            = ofChannel(chan, 0x04800614, 0x0480061C);
    u32 ostrel_addr        = 0x04800700;
    u32 ostrel_data        = 0x04800704;
    u32 xadc_ctrl          = 0x04800A00;
    u32 xadc_test          = 0x04800A04;
    u32 sync_ctrl          = 0x04800B00;
    u32 refclk_ctrl        = 0x04800C00;
    u32 pwm_duty           = 0x04800E00;
    u32 pwm_ctrl           = 0x04800E04;
    u32 sync_dly_tap       = 0x04800E14;
    u32 kavel_sync_pol     = 0x04800E18;
    // Neither the link0 nor the link1 group depends on the channel: both entries of the table
    // contain both groups.
    u32 link0_addr         = 0x08000000;
    u32 link0_wdata        = 0x08000004;
    u32 link0_rdata        = 0x08000008;
    u32 link1_addr         = 0x0800000C;
    u32 link1_wdata        = 0x08000010;
    u32 link1_rdata        = 0x08000014;
    u32 channel_mode       = 0x08000018;
    u32 fpga_ampl_coef     = ofChannel(chan, 0x0800001C, 0x08000020);
    u32 limit_link_en      = ofChannel(chan, 0x08000030, 0x08000034);
    // A single register in spite of its name, so both entries give this address.
    u32 channel_idle_value = 0x0800003C;
};
// The braces hold channel numbers here, where the tables above take base addresses.
inline constexpr PerChannel<TPeripheralRegAddrTableStru> gu32PeripheralRegAddrTable{{DEV_CH1}, {DEV_CH2}};
/// For the registers that serve both channels.
inline constexpr const TPeripheralRegAddrTableStru& CARD_PERIPHERALS = gu32PeripheralRegAddrTable[DEV_CH1];

/// A channel's sample memories.
struct TWaveformAddrTableStru {
    int chan;
    // Room for the whole waveform: DEV_BASIC_WAVE_LENGTH is 16384 samples of two bytes, or 0x8000
    // bytes, and the next memory starts 0x10000 bytes on.
    u32 afg_basic_carr_wave = ofChannel(chan, 0x21800000, 0x25800000);
    u32 afg_modu_wave       = ofChannel(chan, 0x21810000, 0x25810000);
    // The same memory as for modulation, so loading a sweep table overwrites the modulation table
    // and the other way round. It must stay below afg_modu_wave, from which it is initialised.
    u32 afg_sweep_wave      = afg_modu_wave;
    u32 afg_comp_wave       = ofChannel(chan, 0x21820000, 0x25820000);
    // Starts 0x8000 bytes above the base of the same channel's sequencer registers.
    u32 awg_squence_list    = ofChannel(chan, 0x21008000, 0x25008000);
    // The two starts are 0x04000000 bytes apart, so the first channel can hold 33554432 two-byte
    // samples before it runs into the second channel's.
    u32 awg_squence_wave    = ofChannel(chan, 0x80000000, 0x84000000); ///< in the card's DDR memory
};
inline constexpr PerChannel<TWaveformAddrTableStru> gu32WaveformRegAddrTable{{DEV_CH1}, {DEV_CH2}};

// clang-format on
