// How the mass-memory service reports to the front panel.
#pragma once

#include "include/type/api_types.h"
#include "io/client/ui_report.h"

/// Reports an operation as started, and as ended when it goes out of scope.
class FileProgress {
public:
    explicit FileProgress(MassMemoryParamId id) : m_id(id) { report(STARTED); }
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;
    ~FileProgress() {
        if (!m_refused)
            report(ENDED);
    }

    /// Reports the operation as refused instead, and then why.
    ApiStatus refuse(UiText warning) {
        m_refused = true;
        report(REFUSED);
        return warnAndReturn(warning, API_ERR_INVALID_CONFIG);
    }

private:
    enum Stage { STARTED, ENDED, REFUSED };

    void report(Stage stage) const { showValue(SERV_ID_MMEMORY, m_id, stage); }

    MassMemoryParamId m_id;
    bool m_refused = false;
};
