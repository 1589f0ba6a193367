// The large configurations of the benchmarks: channels of the three kinds in
// turn, 8 devices each with both tag lists, descriptions for 20 drivers.
// UTF-8 text; the benchmarks write it in CP866.
#pragma once

#include <sstream>
#include <string>

namespace bench_config {

// Channel n uses driver n % DRIVERS, so channels refer to drivers drv0 to drv19, the ones Driver
// describes.
const int DRIVERS = 20;
const int DEVICES = 8;
const int ATTACH_TAGS = 30;  // per device; with TREND_PENS, 500 channels make about 4.8 MB
const int TREND_PENS = 14;

// Gives driver d the type_USO Td and type_protocol Pd that Config gives each channel whose n %
// DRIVERS is d, plus one address option limited to 1..247.
inline std::string Driver(int d)
{
    std::ostringstream f;
    f << "[driver drv" << d << "]\ntype_USO=T" << d << "\ntype_protocol=P" << d << "\nDescription=(Драйвер номер " << d
      << " (тест))\n\n[OptionUSO drv" << d
      << "]\naddress=address,TypeControl=NUMBER,Description=(Адрес),DefaultValue=(1),Data=(MIN=1;MAX=247)\n";
    return f.str();
}

inline std::string Config(int channels)
{
    std::ostringstream ini;
    ini << "[General Options]\nquan_channels=" << channels << "\nwork_mode=1\n";
    for (int n = 1; n <= channels; ++n) {
        int d = n % DRIVERS;
        // The kind follows n % 3: 0 serial, 1 tcp, 2 udp. For example, channel 500 gives 500 % 3 =
        // 2, so it is udp, uses driver T0/P0 and has address 10.1.2.0.
        switch (n % 3) {
        case 0:
            // Serial ports cycle through 1..8 by n % 8 + 1, so channel 3 uses com 4.
            ini << "[Channel" << n << " serial]\ncom_number=" << (n % 8 + 1)
                << "\ncom_baud=9600\ncom_databits=8\ncom_parity=not\ncom_stopbits=1\ndata_flow=HD\n";
            break;
        case 1:
            // The last two address bytes are n / 250 and n % 250, so channel 251 gets 10.0.1.1.
            ini << "[Channel" << n << " tcp]\nIP_addr_remote=10.0." << n / 250 << "." << n % 250 << "\nIP_port=502\n";
            break;
        default:
            ini << "[Channel" << n << " udp]\nIP_addr_remote=10.1." << n / 250 << "." << n % 250
                << "\nIP_port_remote=7000\nIP_port_local=7001\n";
        }
        ini << "[Options Channel" << n << "]\ntype_USO=T" << d << "\ntype_protocol=P" << d << "\nquan_USO=" << DEVICES
            << "\ntimeout=500\nquan_retry=3\n";
        // Value k(i,k) ties tag k to device i.
        for (int i = 1; i <= DEVICES; ++i) {
            ini << "[Options USO" << i << " Channel" << n << "]\naddress=" << i << "\nperiod=1000\n";
            ini << "[Attach USO" << i << " Channel" << n << "]\n";
            for (int k = 1; k <= ATTACH_TAGS; ++k) ini << "ВД" << k << "=Value" << k << "(" << i << "," << k << "),koef=1\n";
            ini << "[Trend USO" << i << " Channel" << n << "]\n";
            for (int k = 1; k <= TREND_PENS; ++k)
                ini << "Смп" << i << ".Перо" << k << "=Value" << k << "(" << i << "," << k << ")\n";
        }
    }
    return ini.str();
}

}  // namespace bench_config
