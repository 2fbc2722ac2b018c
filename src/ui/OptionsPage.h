// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "leds/ColourScheme.h"
#include "prefs/OptionsView.h"

#include <QPointer>
#include <QStackedWidget>

#include <array>

class CaptionedSlider;
class ColourPanel;
class OptionsRules;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The Options tab: the page with every option (picOptions) and, over it while a colour is
// being picked, the colour panel (picColor). It shows the state the rules keep and hands the
// user's changes to them.
class OptionsPage final : public QStackedWidget, public OptionsView, public ColourScheme::View {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);
    ~OptionsPage() override;

    void attach(OptionsRules& rules, ColourScheme& scheme);

    // The Options page in front, the colour panel behind it.
    void showOptions();

    void showBox(OptionBox box, bool ticked, bool enabled, const QString& whyUnavailable) override;
    void showSlider(OptionSlider slider, int value, bool enabled, Colour highlight) override;

    void showSwatch(ColourScheme::Swatch swatch, Colour c) override;
    void showSamples() override;
    void showPicker(Colour c) override;
    void hidePicker() override;
    void setPickerColour(Colour c) override;

Q_SIGNALS:
    void cmdFont_Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeGeneralFrame();
    QWidget* makeDisplayFrame();
    QWidget* makeColoursFrame();
    QCheckBox* addBox(OptionBox box, const char* name, const QString& caption);
    struct SliderSettings {
        const char* name;
        const char* caption;
        const char* left;
        const char* right;
        int minimum;
        int maximum;
        int tickInterval;
        int smallChange;
        int largeChange;
    };
    CaptionedSlider* addSlider(OptionSlider which, const SliderSettings& settings);
    void placeDisplayBox();
    void placeSamples();
    void cmdReset_Click();
    void giveFormTheFocus();

    // The rules and the scheme belong to the logic, which the form outlives at shutdown.
    QPointer<OptionsRules> m_rules;
    ColourScheme* m_scheme = nullptr;
    QWidget* m_picOptions = nullptr;
    ColourPanel* m_picColor = nullptr;
    std::array<QCheckBox*, OptionBoxCount> m_boxes{};
    std::array<CaptionedSlider*, OptionSliderCount> m_sliders{};
    QGroupBox* m_frameOSD = nullptr;
    std::array<QPushButton*, ColourScheme::SwatchCount> m_swatches{};
    QLabel* m_picReadLeds = nullptr;
    QLabel* m_picWriteLeds = nullptr;
    QLabel* m_picSOFF = nullptr;
    QLabel* m_picSON = nullptr;
    QPushButton* m_cmdFont = nullptr;
    QPushButton* m_cmdReset = nullptr;
};
