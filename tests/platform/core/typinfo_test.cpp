/*
 * Tests the published-property registry: RegisterTypInfoTestClasses describes three test classes
 * through the Published builder, and each test looks descriptors up by class name or from an
 * object and reads or writes the object through them. A class's list starts with its parent's
 * properties, and a republished property keeps its inherited place but takes its own default.
 * Property, method and enumeration names match without regard to case. Event properties take a
 * method bound from another object's descriptor, and the binding keeps the method's name. The
 * fixture registers again before every test, which works because registering twice adds nothing.
 */
#include "platform/core/typinfo.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/timer.h"

namespace lx {
namespace {

enum TTiShape { tsSquare, tsRound };

// Plain accessors for the registry to bind; Hidden has a getter only, so its property is
// registered without a setter.
class TTiWidget : public TComponent {
 public:
  LX_CLASS(TTiWidget)
  using TComponent::TComponent;
  int Size() const { return FSize; }
  void SetSize(int V) { FSize = V; }
  std::uint16_t Small() const { return FSmall; }
  void SetSmall(std::uint16_t V) { FSmall = V; }
  TTiShape Shape() const { return FShape; }
  void SetShape(TTiShape V) { FShape = V; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& V) { FTitle = V; }
  TTimer* Clock() const { return FClock; }
  void SetClock(TTimer* V) { FClock = V; }
  bool Hidden() const { return FHidden; }
  const TNotifyEvent& OnPing() const { return FOnPing; }
  void SetOnPing(TNotifyEvent V) { FOnPing = std::move(V); }

 private:
  // Starts at 10 to match the default registered for Size, so a fresh widget's Size is at its
  // default.
  int FSize = 10;
  std::uint16_t FSmall = 0;
  TTiShape FShape = tsSquare;
  std::string FTitle;
  TTimer* FClock = nullptr;
  bool FHidden = false;
  TNotifyEvent FOnPing;
};

class TTiBigWidget : public TTiWidget {
 public:
  LX_CLASS(TTiBigWidget)
  using TTiWidget::TTiWidget;
  double Scale() const { return FScale; }
  void SetScale(double V) { FScale = V; }

 private:
  double FScale = 1;
};

// A form class whose methods event properties bind to.
class TTiForm : public TComponent {
 public:
  LX_CLASS(TTiForm)
  using TComponent::TComponent;
  void Pinged(TObject* Sender) { Senders.push_back(Sender); }
  int Twice(int X) { return 2 * X; }
  std::vector<TObject*> Senders;
};

void RegisterTypInfoTestClasses() {
  // The enum descriptor is registered first so the Shape property can refer to it; its names
  // follow the order of TTiShape's values.
  const TEnumInfo& Shapes = EnumType("TTiShape", {"tsSquare", "tsRound"});
  // Each property call adds one descriptor; Stored attaches its rule to the property just before
  // it, Title, and the null setter makes Hidden read-only.
  Published<TTiWidget>("TTiWidget")
      .Parent("TComponent")
      .Integer("Size", &TTiWidget::Size, &TTiWidget::SetSize, 10)
      .Integer("Small", &TTiWidget::Small, &TTiWidget::SetSmall)
      .Enum("Shape", &TTiWidget::Shape, &TTiWidget::SetShape, Shapes, tsSquare)
      .String("Title", &TTiWidget::Title, &TTiWidget::SetTitle)
      .Stored([](TTiWidget& W) { return W.Size() > 0; })
      .Component("Clock", &TTiWidget::Clock, &TTiWidget::SetClock)
      .Boolean("Hidden", &TTiWidget::Hidden, nullptr, false)
      .Event("OnPing", &TTiWidget::OnPing, &TTiWidget::SetOnPing);
  // The big widget republishes Size with another default and adds Scale.
  Published<TTiBigWidget>("TTiBigWidget")
      .Parent("TTiWidget")
      .Float("Scale", &TTiBigWidget::Scale, &TTiBigWidget::SetScale, 1.0)
      .Integer("Size", &TTiWidget::Size, &TTiWidget::SetSize, 100);
  // The methods published here are what event properties bind to by name.
  Published<TTiForm>("TTiForm")
      .Parent("TComponent")
      .Method("Pinged", &TTiForm::Pinged)
      .Method("Twice", &TTiForm::Twice);
}

// Maps descriptors to their names so whole property lists can be compared in order.
std::vector<std::string> Names(const std::vector<const TPropInfo*>& Props) {
  std::vector<std::string> Result;
  for (const TPropInfo* P : Props) Result.push_back(P->Name);
  return Result;
}

class TypInfoTest : public ::testing::Test {
 protected:
  // Registers before each test; repeated runs are harmless, as RegisteringAgainAddsNothing checks.
  void SetUp() override { RegisterTypInfoTestClasses(); }
};

TEST_F(TypInfoTest, InheritedPropertiesComeFirstAndOverridesKeepTheirPlace) {
  const TClassProps* Big = FindClassProps("TTiBigWidget");
  ASSERT_NE(Big, nullptr);
  // Name and Tag from TComponent lead, TTiWidget's properties follow in registration order, Size
  // stays third although republished, and only the new Scale is appended.
  EXPECT_EQ(Names(Big->Properties()),
            (std::vector<std::string>{"Name", "Tag", "Size", "Small", "Shape", "Title", "Clock",
                                      "Hidden", "OnPing", "Scale"}));
  // Lookup ignores case; the big widget's Size carries the republished default 100, while the base
  // class keeps 10.
  EXPECT_EQ(Big->FindProperty("size")->OrdDefault, 100);
  EXPECT_EQ(FindClassProps("TTiWidget")->FindProperty("Size")->OrdDefault, 10);
  // A property inherited without being republished is the very descriptor object of the class that
  // registered it.
  EXPECT_EQ(Big->FindProperty("TAG"), FindClassProps("TComponent")->FindProperty("Tag"));
  EXPECT_EQ(Big->FindProperty("Nope"), nullptr);
  EXPECT_TRUE(Big->InheritsFrom("TComponent"));
  EXPECT_FALSE(FindClassProps("TTiWidget")->InheritsFrom("TTiBigWidget"));
  EXPECT_EQ(FindClassProps("TNoSuchClass"), nullptr);
}

TEST_F(TypInfoTest, RegisteringAgainAddsNothing) {
  const std::size_t Before = FindClassProps("TTiBigWidget")->Properties().size();
  RegisterTypInfoTestClasses();
  EXPECT_EQ(FindClassProps("TTiBigWidget")->Properties().size(), Before);
}

TEST_F(TypInfoTest, AccessorsReachTheObject) {
  TTiBigWidget W;
  // ClassPropsOf picks the descriptor of the object's own class, here the derived one.
  const TClassProps* Props = ClassPropsOf(W);
  ASSERT_NE(Props, nullptr);
  EXPECT_EQ(Props->ClassName(), "TTiBigWidget");

  const TPropInfo* Size = Props->FindProperty("Size");
  Size->SetOrd(W, 42);
  EXPECT_EQ(W.Size(), 42);
  EXPECT_EQ(Size->GetOrd(W), 42);

  const TPropInfo* Shape = Props->FindProperty("Shape");
  EXPECT_EQ(Shape->Kind, tkEnumeration);
  // ValueOf matches any case and yields the ordinal, 1 for tsRound; NameOf gives back the
  // registered spelling.
  Shape->SetOrd(W, *Shape->Enum->ValueOf("TSROUND"));
  EXPECT_EQ(W.Shape(), tsRound);
  EXPECT_EQ(*Shape->Enum->NameOf(Shape->GetOrd(W)), "tsRound");

  const TPropInfo* Title = Props->FindProperty("Title");
  Title->SetStr(W, "hello");
  EXPECT_EQ(W.Title(), "hello");

  const TPropInfo* Scale = Props->FindProperty("Scale");
  Scale->SetFloat(W, 0.5);
  EXPECT_EQ(W.Scale(), 0.5);

  // A component reference takes only components of its class.
  const TPropInfo* Clock = Props->FindProperty("Clock");
  TTimer Timer;
  TTiWidget Other;
  // TypeName records the class a reference must have, so AcceptsComponent takes the timer and
  // refuses a TTiWidget.
  EXPECT_EQ(Clock->TypeName, "TTimer");
  EXPECT_TRUE(Clock->AcceptsComponent(&Timer));
  EXPECT_FALSE(Clock->AcceptsComponent(&Other));
  Clock->SetComponent(W, &Timer);
  EXPECT_EQ(W.Clock(), &Timer);
  EXPECT_EQ(Clock->GetComponent(W), &Timer);

  // The descriptor of one class refuses an object of another.
  EXPECT_THROW(Size->SetOrd(Timer, 1), EConvertError);
}

TEST_F(TypInfoTest, RangesFollowTheCppTypes) {
  const TClassProps* Props = FindClassProps("TTiWidget");
  // Limits follow the accessor's C++ type: uint16_t gives 0 to 65535 and int the full signed
  // 32-bit range.
  EXPECT_EQ(Props->FindProperty("Small")->MinValue, 0);
  EXPECT_EQ(Props->FindProperty("Small")->MaxValue, 65535);
  EXPECT_EQ(Props->FindProperty("Size")->MinValue, INT32_MIN);
  EXPECT_EQ(Props->FindProperty("Size")->MaxValue, INT32_MAX);
  const TClassProps* TimerProps = FindClassProps("TTimer");
  // The timer's Interval is expected to span the unsigned 32-bit range.
  EXPECT_EQ(TimerProps->FindProperty("Interval")->MinValue, 0);
  EXPECT_EQ(TimerProps->FindProperty("Interval")->MaxValue, 4294967295);
}

TEST_F(TypInfoTest, DefaultsStoredRulesAndReadOnly) {
  TTiWidget W;
  const TClassProps* Props = ClassPropsOf(W);
  const TPropInfo* Size = Props->FindProperty("Size");
  const TPropInfo* Small = Props->FindProperty("Small");
  const TPropInfo* Title = Props->FindProperty("Title");
  const TPropInfo* Hidden = Props->FindProperty("Hidden");
  // The registered default 10 matches the fresh widget; setting 11 moves it off the default.
  EXPECT_TRUE(Size->IsDefaultValue(W));
  W.SetSize(11);
  EXPECT_FALSE(Size->IsDefaultValue(W));
  // Without a default an ordinal is never default; a string is default when empty.
  EXPECT_FALSE(Small->IsDefaultValue(W));
  EXPECT_TRUE(Title->IsDefaultValue(W));
  W.SetTitle("t");
  EXPECT_FALSE(Title->IsDefaultValue(W));
  // Title's stored rule looks at the object.
  EXPECT_TRUE(Title->IsStored(W));
  W.SetSize(0);
  // The stored rule is W.Size() > 0, so a Size of 0 makes Title unstored whatever its value.
  EXPECT_FALSE(Title->IsStored(W));
  // A widget whose Name was never set does not store it.
  EXPECT_FALSE(Props->FindProperty("Name")->IsStored(W));
  EXPECT_TRUE(Hidden->IsReadOnly());
  EXPECT_FALSE(Size->IsReadOnly());
}

TEST_F(TypInfoTest, EventsBindToMethodsByName) {
  TTiForm Form;
  TTiWidget W;
  const TPropInfo* OnPing = ClassPropsOf(W)->FindProperty("OnPing");
  const TClassProps* FormProps = ClassPropsOf(Form);
  const TMethodInfo* Pinged = FormProps->FindMethod("pinged");
  ASSERT_NE(Pinged, nullptr);
  EXPECT_EQ(FormProps->FindMethod("Missing"), nullptr);

  // Bind gives a std::any holding the form's method tied to Form; SetEvent returns true when that
  // value fits the event's type.
  ASSERT_TRUE(OnPing->SetEvent(W, Pinged->Bind(Form)));
  // Calling the handler passes W as the sender, which Pinged records.
  W.OnPing()(&W);
  EXPECT_EQ(Form.Senders, std::vector<TObject*>{&W});
  // The binding remembers the method's name; a handler set in code has none.
  EXPECT_EQ(OnPing->GetEventName(W), "Pinged");
  W.SetOnPing([](TObject*) {});
  EXPECT_EQ(OnPing->GetEventName(W), "");
  // A method of another signature does not fit; binding to an object of another class gives
  // nothing; an empty value clears the event.
  EXPECT_FALSE(OnPing->SetEvent(W, FormProps->FindMethod("Twice")->Bind(Form)));
  // Pinged belongs to TTiForm, so binding it to a widget gives an empty value.
  EXPECT_FALSE(Pinged->Bind(W).has_value());
  EXPECT_TRUE(OnPing->SetEvent(W, std::any()));
  // The empty std::any cleared the handler, so the function now tests false.
  EXPECT_FALSE(W.OnPing());
}

TEST_F(TypInfoTest, EnumerationAndSetTypes) {
  const TEnumInfo& A = EnumType("TTiColors", {"tcRed", "tcGreen", "tcBlue"});
  // The first registration of a name stands.
  const TEnumInfo& B = EnumType("TTiColors", {"other"});
  EXPECT_EQ(&A, &B);
  EXPECT_EQ(FindEnumType("TTiColors"), &A);
  // ValueOf ignores case and returns ordinals in list order; an unknown name gives nullopt and an
  // ordinal past the last name gives nullptr.
  EXPECT_EQ(A.ValueOf("TCGREEN"), 1);
  EXPECT_EQ(A.ValueOf("tcPurple"), std::nullopt);
  EXPECT_EQ(A.NameOf(3), nullptr);
  // A set type maps each member to a bit, 1 shifted by its ordinal: tcRed 1, tcGreen 2, tcBlue 4.
  const TEnumInfo& Set = SetOf("TTiColorSet", A);
  EXPECT_EQ(Set.ValueOf("tcRed"), 1);
  EXPECT_EQ(Set.ValueOf("tcBlue"), 4);
}

TEST_F(TypInfoTest, PlatformClasses) {
  const TClassProps* Component = FindClassProps("TComponent");
  ASSERT_NE(Component, nullptr);
  // TComponent's own list is just Name and Tag, the prefix seen in every derived class.
  EXPECT_EQ(Names(Component->Properties()), (std::vector<std::string>{"Name", "Tag"}));
  TTimer Timer;
  const TClassProps* Props = ClassPropsOf(Timer);
  ASSERT_NE(Props, nullptr);
  EXPECT_EQ(Names(Props->Properties()),
            (std::vector<std::string>{"Name", "Tag", "Enabled", "Interval", "OnTimer"}));
  const TPropInfo* Enabled = Props->FindProperty("Enabled");
  const TPropInfo* Interval = Props->FindProperty("Interval");
  EXPECT_TRUE(Enabled->IsDefaultValue(Timer));
  EXPECT_TRUE(Interval->IsDefaultValue(Timer));
  // A value set through the timer's own setter is seen through the descriptor and moves off the
  // default.
  Timer.SetInterval(20);
  EXPECT_EQ(Interval->GetOrd(Timer), 20);
  EXPECT_FALSE(Interval->IsDefaultValue(Timer));
  // A boolean property is written as an ordinal; 0 means false.
  Enabled->SetOrd(Timer, 0);
  EXPECT_FALSE(Timer.Enabled());
  // OnTimer binds to a form's method.
  TTiForm Form;
  ASSERT_TRUE(Props->FindProperty("OnTimer")->SetEvent(
      Timer, ClassPropsOf(Form)->FindMethod("Pinged")->Bind(Form)));
  Timer.OnTimer()(&Timer);
  EXPECT_EQ(Form.Senders, std::vector<TObject*>{&Timer});
  // Name is registered by TComponent, yet writes through the timer's descriptor.
  Props->FindProperty("Name")->SetStr(Timer, "Clock1");
  EXPECT_EQ(Timer.Name(), "Clock1");
}

}  // namespace
}  // namespace lx
