/*
 * Moves the settings record to and from a wxConfigBase through one routine that serves both
 * directions. Each field is first turned into text; ExchangeConfigValue then writes that text, or
 * replaces it with the stored text or the default. The text is parsed back into the field, so
 * saving also passes every field through its own text form: a double keeps 14 significant digits.
 * TimeOrDigression is exchanged before value because it decides whether value is read as an
 * integer or as a decimal.
 */
#include "app/settings/settingsexchange.h"

#include <wx/filefn.h>

#include "app/settings/leadingnumber.h"
#include "device/numbertext.h"

bool ExchangeConfigValue(wxConfigBase& config, bool loading, const wxString& group,
                         const wxString& key, wxString& value, const wxString& defaultText)
{
    const wxString fullKey = group + "/" + key;
    if (loading)
        return config.Read(fullKey, &value, defaultText);
    if (!config.IsExpandingEnvVars())
        return config.Write(fullKey, value);
    // The text is read back with its environment-variable references expanded; a "$" of the
    // text itself is written as "\$", which the expansion gives back as "$".
    wxString literal = value;
    literal.Replace("$", "\\$");
    return config.Write(fullKey, literal);
}

namespace
{

// One key's four steps: default, text form, exchange, conversion back.
class Exchange
{
public:
    Exchange(wxConfigBase& config, bool loading) : config(config), loading(loading) {}

    void Integer(const wxString& group, const wxString& key, std::int32_t& field,
                 std::int32_t defaultValue)
    {
        wxString text = FormatNumber("%d", field);
        ExchangeConfigValue(config, loading, group, key, text, FormatNumber("%d", defaultValue));
        field = LeadingInteger(text);
    }

    void Value(const wxString& group, const wxString& key, wxVariant& field, bool integer)
    {
        wxString text;
        // A variant of any other type, such as a null one, starts as empty text; loading replaces
        // it, while saving writes it empty and the field then becomes 0.
        if (field.GetType() == "long")
            text = FormatNumber("%ld", field.GetLong());
        else if (field.GetType() == "double")
            text = FormatNumber("%.14g", field.GetDouble());
        // The default "20" becomes the long 20 or the double 20.0, depending on integer.
        ExchangeConfigValue(config, loading, group, key, text, "20");
        if (integer)
            field = static_cast<long>(LeadingInteger(text));
        else
            field = LeadingDouble(text);
    }

private:
    wxConfigBase& config;
    bool loading;
};

} // namespace

void ExchangeSettings(wxConfigBase& config, bool loading, struct AppSettings& settings)
{
    Exchange exchange(config, loading);

    ExchangeConfigValue(config, loading, "/communication", "serial_port", settings.serialPort,
                        "COM1");
    // A key that is present but empty reads as "" rather than the default, so it is replaced here.
    if (settings.serialPort.empty())
        settings.serialPort = "COM1";

    const delvo_nexil::Address& address = settings.address;
    wxString addressText = FormatNumber("%d.%d.%d", address.a, address.b, address.c);
    // The address travels as "a.b.c" text; "255.255.255" applies only when the key is missing.
    ExchangeConfigValue(config, loading, "/communication", "address", addressText, "255.255.255");
    ParseAddress(addressText, settings.address);

    std::int32_t timeOrDigression = settings.timeOrDigression ? 1 : 0;
    // With the default of 1, a file without this key reads value as an integer.
    exchange.Integer("/settings", "TimeOrDigression", timeOrDigression, 1);
    settings.timeOrDigression = timeOrDigression != 0;
    exchange.Value("/settings", "value", settings.value, settings.timeOrDigression);
    exchange.Integer("/settings", "measures", settings.measures, 5);
    exchange.Integer("/settings", "x", settings.x, AppSettings::NotSetPosition);
    exchange.Integer("/settings", "y", settings.y, AppSettings::NotSetPosition);
    exchange.Integer("/settings", "width", settings.width, AppSettings::NotSetSize);
    exchange.Integer("/settings", "height", settings.height, AppSettings::NotSetSize);

    // wxGetCwd is called on saving too, where the default goes unused.
    ExchangeConfigValue(config, loading, "/path", "pathXML", settings.pathXML, wxGetCwd());
    ExchangeConfigValue(config, loading, "/path", "pathTSK", settings.pathTSK, wxGetCwd());
}
